// Thin-operation helpers over `request`, so each endpoint is a one-liner in its page's api.ts:
//
//   export function loadThing(id: string): Promise<Thing> {
//     return callJson(`/api/things/${id}`, { fallback: 'Failed to load the thing.' });
//   }
//   export function saveThing(t: Thing): Promise<void> {
//     return callVoid('/api/things', { method: 'POST', body: t, fallback: 'Failed to save.', errors: 'api' });
//   }
//
// `body` is serialised as JSON unless it is FormData or already a string.

import { request } from './client';
import { apiError, serviceError } from './errors';

export interface CallOptions {
  method?: string;
  body?: unknown;
  headers?: HeadersInit;
  /** The operation's own fallback text for errors without a service message. */
  fallback: string;
  /** 'api' raises `ApiError` (status and code) instead of a plain error. */
  errors?: 'plain' | 'api';
}

function encodeBody(body: unknown): BodyInit | undefined {
  if (body === undefined) return undefined;
  if (typeof body === 'string' || (typeof FormData !== 'undefined' && body instanceof FormData)) {
    return body;
  }
  if (typeof Blob !== 'undefined' && body instanceof Blob) return body;
  return JSON.stringify(body);
}

/** Sends the call and returns the response; a non-2xx status becomes the operation's error. */
export async function callRaw(path: string, options: CallOptions): Promise<Response> {
  const res = await request(path, {
    method: options.method ?? 'GET',
    headers: options.headers,
    body: encodeBody(options.body),
  });
  if (!res.ok) await raise(res, options);
  return res;
}

export async function raise(res: Response, options: CallOptions): Promise<never> {
  throw options.errors === 'api'
    ? await apiError(res, options.fallback)
    : await serviceError(res, options.fallback);
}

/** The parsed JSON body of a 2xx answer. */
export async function callJson<T>(path: string, options: CallOptions): Promise<T> {
  const res = await callRaw(path, options);
  return (await res.json()) as T;
}

/** Success without a result (204 or any 2xx; the body is not read). */
export async function callVoid(path: string, options: CallOptions): Promise<void> {
  await callRaw(path, options);
}

/** Like `callJson`, but an empty 2xx body gives null. */
export async function callOptionalJson<T>(path: string, options: CallOptions): Promise<T | null> {
  const res = await callRaw(path, options);
  const text = await res.text();
  return text.trim() === '' ? null : (JSON.parse(text) as T);
}

/** Like `callOptionalJson`, but a 404 reads as absent (null) instead of an error. */
export async function callJsonOr404<T>(path: string, options: CallOptions): Promise<T | null> {
  const res = await request(path, {
    method: options.method ?? 'GET',
    headers: options.headers,
    body: encodeBody(options.body),
  });
  if (res.status === 404) return null;
  if (!res.ok) await raise(res, options);
  const text = await res.text();
  return text.trim() === '' ? null : (JSON.parse(text) as T);
}
