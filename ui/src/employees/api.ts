// The employee-account calls of the Employees page.
import { callJson, callVoid } from '../service/call';
import type { EmployeeAccount, NewEmployeeAccount, PasswordHandOver } from './types';

const path = (id: string, action = ''): string =>
  `/api/employee-accounts/${encodeURIComponent(id)}${action ? `/${action}` : ''}`;

export function loadEmployeeAccounts(): Promise<EmployeeAccount[]> {
  return callJson('/api/employee-accounts', { fallback: 'Failed to load employee accounts.', errors: 'api' });
}

/** Sends the trimmed values; a job title of only blanks is left out. */
export function createEmployeeAccount(input: NewEmployeeAccount): Promise<PasswordHandOver> {
  const jobTitle = input.jobTitle?.trim() ?? '';
  return callJson('/api/employee-accounts', {
    method: 'POST',
    body: {
      email: input.email.trim(),
      displayName: input.displayName.trim(),
      virtualMachineId: input.virtualMachineId,
      ...(jobTitle !== '' ? { jobTitle } : {}),
    },
    fallback: 'Failed to create the employee account.',
  });
}

export function generateTemporaryPassword(id: string): Promise<PasswordHandOver> {
  return callJson(path(id, 'generate-password'), {
    method: 'POST',
    fallback: 'Failed to generate a temporary password.',
  });
}

export function approveEmployeeAccount(id: string): Promise<EmployeeAccount> {
  return callJson(path(id, 'approve'), { method: 'POST', fallback: 'Failed to approve.' });
}

export function rejectEmployeeAccount(id: string): Promise<EmployeeAccount> {
  return callJson(path(id, 'reject'), { method: 'POST', fallback: 'Failed to reject.' });
}

export function disableEmployeeAccount(id: string): Promise<EmployeeAccount> {
  return callJson(path(id, 'disable'), { method: 'POST', fallback: 'Failed to disable.' });
}

export function emailResetLink(id: string): Promise<EmployeeAccount> {
  return callJson(path(id, 'reset-password'), {
    method: 'POST',
    fallback: 'Failed to send the reset email.',
  });
}

export function deleteEmployeeAccount(id: string): Promise<void> {
  return callVoid(path(id), { method: 'DELETE', fallback: 'Failed to delete the employee.' });
}
