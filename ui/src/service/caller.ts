// One caller for each client of the service (the administrator's and the employee's): header
// building, body encoding and error raising live here once, and each client says only how it is
// authorised and what a 401 means to it.
//
//   const caller = createCaller({ token: getAccessToken, credentials: 'include', onUnauthorized });
//   const res = await caller.request('/api/things', { method: 'POST', body: JSON.stringify(x) });
//   const thing = await caller.callJson<Thing>('/api/things/1', { fallback: 'Failed to load the thing.' });

import { CLIENT_HEADER, CLIENT_HEADER_VALUE, serviceUrl } from './constants';
import { apiError, serviceError } from './errors';

export interface CallOptions {
  method?: string;
  /** JSON-encoded unless it is a string, FormData, a Blob, an ArrayBuffer or a typed array. */
  body?: unknown;
  headers?: HeadersInit;
  /** The operation's own fallback text for errors without a service message. */
  fallback: string;
  /** 'api' raises `ApiError` (status and code) instead of a plain error. */
  errors?: 'plain' | 'api';
}

export interface CallerSetup {
  /** The bearer token to send, or null. */
  token: () => string | null;
  credentials: RequestCredentials;
  /**
   * Called with a 401 answer; may return the answer to use instead (for example after a refresh and
   * one retry). Not called for a retry.
   */
  onUnauthorized?: (path: string, retry: () => Promise<Response>) => Promise<Response | null>;
}

export interface Caller {
  /** Sends the call and resolves with the response whatever its status. */
  request: (path: string, init?: RequestInit) => Promise<Response>;
  /** The response of a 2xx answer; otherwise the operation's error. */
  callRaw: (path: string, options: CallOptions) => Promise<Response>;
  /** The parsed JSON body of a 2xx answer. */
  callJson: <T>(path: string, options: CallOptions) => Promise<T>;
  /** Success without a result (204 or any 2xx; the body is not read). */
  callVoid: (path: string, options: CallOptions) => Promise<void>;
  /** Like `callJson`, but an empty 2xx body gives null. */
  callOptionalJson: <T>(path: string, options: CallOptions) => Promise<T | null>;
}

/** Bodies the platform sends as they are, with their own type (multipart keeps its boundary). */
function isRawBody(body: unknown): body is BodyInit {
  return (
    typeof body === 'string' ||
    (typeof FormData !== 'undefined' && body instanceof FormData) ||
    (typeof Blob !== 'undefined' && body instanceof Blob) ||
    (typeof URLSearchParams !== 'undefined' && body instanceof URLSearchParams) ||
    body instanceof ArrayBuffer ||
    ArrayBuffer.isView(body)
  );
}

export function encodeBody(body: unknown): BodyInit | undefined {
  if (body === undefined) return undefined;
  return isRawBody(body) ? body : JSON.stringify(body);
}

/** The client header, the bearer token, and a JSON type for text bodies that name none. */
export function buildHeaders(init: RequestInit, token: string | null): Headers {
  const headers = new Headers(init.headers);
  headers.set(CLIENT_HEADER, CLIENT_HEADER_VALUE);
  if (token) headers.set('Authorization', `Bearer ${token}`);
  if (typeof init.body === 'string' && !headers.has('Content-Type')) {
    headers.set('Content-Type', 'application/json');
  }
  return headers;
}

export async function raise(res: Response, options: CallOptions): Promise<never> {
  throw options.errors === 'api'
    ? await apiError(res, options.fallback)
    : await serviceError(res, options.fallback);
}

export function createCaller(setup: CallerSetup): Caller {
  const send = (path: string, init: RequestInit): Promise<Response> =>
    fetch(serviceUrl(path), {
      ...init,
      headers: buildHeaders(init, setup.token()),
      credentials: setup.credentials,
    });

  const request = async (path: string, init: RequestInit = {}): Promise<Response> => {
    const res = await send(path, init);
    if (res.status !== 401 || !setup.onUnauthorized) return res;
    return (await setup.onUnauthorized(path, () => send(path, init))) ?? res;
  };

  const callRaw = async (path: string, options: CallOptions): Promise<Response> => {
    const res = await request(path, {
      method: options.method ?? 'GET',
      headers: options.headers,
      body: encodeBody(options.body),
    });
    if (!res.ok) await raise(res, options);
    return res;
  };

  return {
    request,
    callRaw,
    callJson: async <T>(path: string, options: CallOptions): Promise<T> =>
      (await (await callRaw(path, options)).json()) as T,
    callVoid: async (path: string, options: CallOptions): Promise<void> => {
      await callRaw(path, options);
    },
    callOptionalJson: async <T>(path: string, options: CallOptions): Promise<T | null> => {
      const text = await (await callRaw(path, options)).text();
      return text.trim() === '' ? null : (JSON.parse(text) as T);
    },
  };
}
