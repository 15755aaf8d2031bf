// The employee portal's own client: bearer token in session storage (survives a reload of the
// portal, not the closing of its window), no cookies, no refresh; a 401 forgets the token.
//
//   const res = await employeeRequest('/api/employee/summary');
//   const profile = await employeeCallJson<EmployeeProfile>('/api/employee/me', { fallback: '...' });
//   hasEmployeeToken(), setEmployeeToken(token | null)

import { createCaller } from './caller';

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

const employeeCaller = createCaller({
  token: () => employeeToken,
  credentials: 'omit',
  onUnauthorized: async () => {
    setEmployeeToken(null);
    return null;
  },
});

export const employeeRequest = employeeCaller.request;
export const employeeCallJson = employeeCaller.callJson;
export const employeeCallVoid = employeeCaller.callVoid;
export const employeeCallOptionalJson = employeeCaller.callOptionalJson;
