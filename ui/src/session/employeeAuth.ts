// Calls that create and end an employee session.
//
//   const profile = await employeeSignIn(email, password);   // stores the token
//   const profile = await restoreEmployeeSession();          // null: show the employee sign-in
//   employeeSignOut();                                       // forgets the token at once

import { CLIENT_HEADER, CLIENT_HEADER_VALUE, serviceUrl } from '../service/constants';
import { apiError, serviceError } from '../service/errors';
import {
  employeeCallJson,
  employeeRequest,
  hasEmployeeToken,
  setEmployeeToken,
} from '../service/employeeClient';
import type { EmployeeProfile } from './types';

export const TOO_MANY_ATTEMPTS = 'Too many attempts. Please wait a minute and try again.';

function direct(path: string, body: unknown, withClientHeader: boolean): Promise<Response> {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  if (withClientHeader) headers[CLIENT_HEADER] = CLIENT_HEADER_VALUE;
  return fetch(serviceUrl(path), {
    method: 'POST',
    headers,
    credentials: 'omit',
    body: JSON.stringify(body),
  });
}

export interface EmployeeRegistration {
  email: string;
  password: string;
  displayName: string;
  vmCode: string;
  jobTitle?: string;
}

/** Returns the service's information text. */
export async function registerEmployee(input: EmployeeRegistration): Promise<string> {
  const body: Record<string, string> = {
    email: input.email,
    password: input.password,
    displayName: input.displayName,
    vmCode: input.vmCode,
  };
  if (input.jobTitle) body.jobTitle = input.jobTitle;
  const res = await direct('/api/employee/auth/register', body, false);
  if (!res.ok) throw await serviceError(res, 'Registration failed.');
  return ((await res.json()) as { message: string }).message;
}

/** Raises `ApiError` (429 reads "Too many attempts…"); stores the token on success. */
export async function employeeSignIn(email: string, password: string): Promise<EmployeeProfile> {
  const res = await direct('/api/employee/auth/login', { email, password }, true);
  if (!res.ok) {
    throw await apiError(res, res.status === 429 ? TOO_MANY_ATTEMPTS : 'Sign in failed.');
  }
  const body = (await res.json()) as { accessToken: string; employee: EmployeeProfile };
  setEmployeeToken(body.accessToken);
  return body.employee;
}

/** Also serves the administrator sign-in page's "Forgot password?". Returns the service's text. */
export async function requestPasswordReset(email: string): Promise<string> {
  const res = await direct('/api/employee/auth/forgot-password', { email }, false);
  if (!res.ok) throw await serviceError(res, 'Could not start a password reset.');
  return ((await res.json()) as { message: string }).message;
}

export async function resetEmployeePassword(token: string, newPassword: string): Promise<void> {
  const res = await direct('/api/employee/auth/reset-password', { token, newPassword }, false);
  if (!res.ok) throw await serviceError(res, 'Could not reset your password.');
}

export function loadEmployeeProfile(): Promise<EmployeeProfile> {
  return employeeCallJson('/api/employee/me', { fallback: 'Failed to load your profile.' });
}

export function changeEmployeePassword(
  currentPassword: string,
  newPassword: string,
): Promise<EmployeeProfile> {
  return employeeCallJson('/api/employee/change-password', {
    method: 'POST',
    body: { currentPassword, newPassword },
    fallback: 'Failed to change your password.',
  });
}

/** Forgets the token at once; the service call is sent without waiting and its outcome ignored. */
export function employeeSignOut(): void {
  const sent = employeeRequest('/api/employee/logout', { method: 'POST' });
  setEmployeeToken(null);
  void sent.catch(() => undefined);
}

/** The profile when a stored token still works; any failure signs the employee out (null). */
export async function restoreEmployeeSession(): Promise<EmployeeProfile | null> {
  if (!hasEmployeeToken()) return null;
  try {
    return await loadEmployeeProfile();
  } catch {
    setEmployeeToken(null);
    return null;
  }
}
