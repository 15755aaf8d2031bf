// Plain service calls as a signed-in Super Administrator, for tests that change things behind the
// console's back (another administrator meanwhile) and for the stand-in's control API.
import { SERVICE_ORIGIN } from './settings.ts';
import { superAdmin } from './sim.ts';

export interface Answer<T> {
  status: number;
  body: T;
}

async function send<T>(method: string, path: string, body?: unknown, token?: string): Promise<Answer<T>> {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers['content-type'] = 'application/json';
  if (token) headers.authorization = `Bearer ${token}`;
  const res = await fetch(SERVICE_ORIGIN + path, {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, body: (text ? JSON.parse(text) : undefined) as T };
}

/** A call as the demo Super Administrator (signed in afresh: every test resets the stand-in). */
export async function asSuperAdmin<T>(method: string, path: string, body?: unknown): Promise<Answer<T>> {
  const admin = await superAdmin();
  const login = await send<{ accessToken: string }>('POST', '/api/auth/login', {
    email: admin.email,
    password: admin.password,
    totpCode: null,
  });
  if (login.status !== 200) throw new Error(`sign-in answered ${login.status}`);
  return send<T>(method, path, body, login.body.accessToken);
}

/** A call to the stand-in's control API; fails loudly on an error answer. */
export async function control<T>(method: string, path: string, body?: unknown): Promise<T> {
  const answer = await send<T>(method, `/__sim${path}`, body);
  if (answer.status >= 400)
    throw new Error(`${method} /__sim${path}: ${answer.status} ${JSON.stringify(answer.body)}`);
  return answer.body;
}
