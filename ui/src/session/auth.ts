// Administrator sign-in, sign-out, own record, password change and the start-up restore.
//
//   const result = await combinedSignIn({ email, password });                  // 'admin' | 'employee' | 'mfa-required'
//   const result = await combinedSignIn({ email, password, code, codeStep: true });
//   const me = await restoreAdminSession();   // null: show the sign-in page
//   await signOut();
//
// Pages normally use the session store (`session.ts`) rather than these directly.

import { request } from '../service/client';
import { callJson, callVoid } from '../service/call';
import { CLIENT_HEADER, CLIENT_HEADER_VALUE, serviceUrl } from '../service/constants';
import { ApiError, apiError } from '../service/errors';
import { employeeSignIn, TOO_MANY_ATTEMPTS } from './employeeAuth';
import { clearSessionMarker, hasSessionMarker, setSessionMarker } from './marker';
import { setAccessToken } from '../service/token';
import type { AdminSignInResponse, OwnAdministratorRecord, SignInResult } from './types';

export { TOO_MANY_ATTEMPTS };
export const WRONG_CODE = 'That code is not correct.';
const INVALID_CREDENTIALS = 'Invalid email or password.';

export interface AdminSignInOutcome {
  mfaRequired: boolean;
  body: AdminSignInResponse;
}

/**
 * The administrator sign-in call. Raises `ApiError`; `fallback` replaces "Invalid email or
 * password." for errors without a service message (the code step uses the wrong-code text).
 */
export async function adminSignIn(
  email: string,
  password: string,
  code?: string | null,
  fallback: string = INVALID_CREDENTIALS,
): Promise<AdminSignInOutcome> {
  const totpCode = code && code.trim() !== '' ? code.trim() : null;
  const res = await fetch(serviceUrl('/api/auth/login'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', [CLIENT_HEADER]: CLIENT_HEADER_VALUE },
    credentials: 'include',
    body: JSON.stringify({ email, password, totpCode }),
  });
  if (!res.ok) throw await apiError(res, res.status === 429 ? TOO_MANY_ATTEMPTS : fallback);
  const body = (await res.json()) as AdminSignInResponse;
  if (body.mfaRequired === true) return { mfaRequired: true, body };
  setAccessToken(typeof body.accessToken === 'string' ? body.accessToken : null);
  setSessionMarker();
  return { mfaRequired: false, body };
}

export interface CombinedSignInInput {
  email: string;
  password: string;
  code?: string | null;
  /** True once an earlier attempt answered that a code is needed. */
  codeStep?: boolean;
}

/**
 * The one sign-in form: administrator first, then employee. In the code step the person is
 * known to be an administrator, so a failure (a mistyped code) is shown as it is and the
 * password is never offered to the employee endpoint.
 */
export async function combinedSignIn(input: CombinedSignInInput): Promise<SignInResult> {
  const { email, password, code, codeStep = false } = input;
  try {
    const outcome = await adminSignIn(email, password, code, codeStep ? WRONG_CODE : INVALID_CREDENTIALS);
    return outcome.mfaRequired ? 'mfa-required' : 'admin';
  } catch (error) {
    if (codeStep) throw error;
    if (error instanceof ApiError && error.status === 429) throw error;
  }
  await employeeSignIn(email, password);
  return 'employee';
}

export function loadOwnRecord(): Promise<OwnAdministratorRecord> {
  return callJson('/api/administrators/me', { fallback: 'Failed to load your account.' });
}

/** Sends the sign-out call, then forgets the token and the marker (also when the call fails). */
export async function signOut(): Promise<void> {
  try {
    await request('/api/auth/logout', { method: 'POST' });
  } finally {
    setAccessToken(null);
    clearSessionMarker();
  }
}

export function changePassword(currentPassword: string, newPassword: string): Promise<void> {
  return callVoid('/api/auth/change-password', {
    method: 'POST',
    body: { currentPassword, newPassword },
    fallback: 'Could not change password.',
  });
}

/**
 * The start-up restore: without the marker, null at once and no call. With it, the own record
 * (its first 401 refreshes through the cookie); any failure removes the marker and gives null.
 */
export async function restoreAdminSession(): Promise<OwnAdministratorRecord | null> {
  if (!hasSessionMarker()) return null;
  try {
    return await loadOwnRecord();
  } catch {
    clearSessionMarker();
    return null;
  }
}
