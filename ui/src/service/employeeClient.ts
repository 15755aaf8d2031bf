// The employee portal's own client: bearer token in session storage (survives a reload of the
// portal, not the closing of its window), no cookies, no refresh; a 401 forgets the token.
//
//   const res = await employeeRequest('/api/employee/summary');
//   const profile = await employeeCallJson<EmployeeProfile>('/api/employee/me', { fallback: '...' });
//   hasEmployeeToken(), setEmployeeToken(token | null)

import { CLIENT_HEADER, CLIENT_HEADER_VALUE, isFormData, serviceUrl } from './constants';
import { apiError, serviceError } from './errors';
import type { CallOptions } from './call';

const TOKEN_KEY = 'kendrow.employee.token';

function readStoredToken(): string | null {
  try {
    return sessionStorage.getItem(TOKEN_KEY) || null;
  } catch {
    return null;
  }
}

// Read once when the UI loads.
let employeeToken: string | null = readStoredToken();

export function hasEmployeeToken(): boolean {
  return employeeToken !== null;
}

export function getEmployeeToken(): string | null {
  return employeeToken;
}

export function setEmployeeToken(token: string | null): void {
  employeeToken = token || null;
  try {
    if (employeeToken) sessionStorage.setItem(TOKEN_KEY, employeeToken);
    else sessionStorage.removeItem(TOKEN_KEY);
  } catch {
    /* storage unavailable: the token lives in memory only */
  }
}

/** Re-reads the stored token (for tests that simulate a fresh page load). */
export function reloadEmployeeTokenFromStorage(): void {
  employeeToken = readStoredToken();
}

export async function employeeRequest(path: string, init: RequestInit = {}): Promise<Response> {
  const headers = new Headers(init.headers);
  headers.set(CLIENT_HEADER, CLIENT_HEADER_VALUE);
  if (employeeToken) headers.set('Authorization', `Bearer ${employeeToken}`);
  const hasBody = init.body !== undefined && init.body !== null;
  if (hasBody && !isFormData(init.body) && !headers.has('Content-Type')) {
    headers.set('Content-Type', 'application/json');
  }
  const res = await fetch(serviceUrl(path), { ...init, headers, credentials: 'omit' });
  if (res.status === 401) setEmployeeToken(null);
  return res;
}

function encodeBody(body: unknown): BodyInit | undefined {
  if (body === undefined) return undefined;
  if (typeof body === 'string' || isFormData(body)) return body as BodyInit;
  return JSON.stringify(body);
}

async function employeeCallRaw(path: string, options: CallOptions): Promise<Response> {
  const res = await employeeRequest(path, {
    method: options.method ?? 'GET',
    headers: options.headers,
    body: encodeBody(options.body),
  });
  if (!res.ok) {
    throw options.errors === 'api'
      ? await apiError(res, options.fallback)
      : await serviceError(res, options.fallback);
  }
  return res;
}

/** The parsed JSON body of a 2xx answer; otherwise the operation's error. */
export async function employeeCallJson<T>(path: string, options: CallOptions): Promise<T> {
  return (await (await employeeCallRaw(path, options)).json()) as T;
}

export async function employeeCallVoid(path: string, options: CallOptions): Promise<void> {
  await employeeCallRaw(path, options);
}

/** Like `employeeCallJson`, but an empty 2xx body gives null. */
export async function employeeCallOptionalJson<T>(path: string, options: CallOptions): Promise<T | null> {
  const text = await (await employeeCallRaw(path, options)).text();
  return text.trim() === '' ? null : (JSON.parse(text) as T);
}
