import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it } from 'vitest';
import {
  employeeSignIn,
  employeeSignOut,
  loadEmployeeProfile,
  registerEmployee,
  restoreEmployeeSession,
} from './employeeAuth';
import {
  employeeRequest,
  hasEmployeeToken,
  reloadEmployeeTokenFromStorage,
  setEmployeeToken,
} from '../service/employeeClient';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();
const KEY = 'kendrow.employee.token';

beforeEach(() => setEmployeeToken(null));

describe('employeeRequest', () => {
  it('sends the client header and bearer token without cookies', async () => {
    let seen: Request | undefined;
    server.use(
      http.post(api('/api/employee/x'), ({ request }) => {
        seen = request;
        return HttpResponse.json({});
      }),
    );
    setEmployeeToken('emp-1');
    await employeeRequest('/api/employee/x', { method: 'POST', body: '{}' });
    expect(seen?.headers.get('X-Orvalis-Client')).toBe('admin-web (web)');
    expect(seen?.headers.get('Authorization')).toBe('Bearer emp-1');
    expect(seen?.headers.get('Content-Type')).toBe('application/json');
    expect(seen?.credentials).toBe('omit');
  });

  it('forgets the token (memory and session storage) on a 401, with no refresh', async () => {
    let refreshes = 0;
    server.use(
      http.get(api('/api/employee/me'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => {
        refreshes++;
        return HttpResponse.json({ accessToken: 'x' });
      }),
    );
    setEmployeeToken('emp-1');
    expect(sessionStorage.getItem(KEY)).toBe('emp-1');
    await expect(loadEmployeeProfile()).rejects.toThrow('Failed to load your profile.');
    expect(hasEmployeeToken()).toBe(false);
    expect(sessionStorage.getItem(KEY)).toBeNull();
    expect(refreshes).toBe(0);
  });
});

describe('employee session', () => {
  it('stores the token on sign-in so a reload keeps it', async () => {
    server.use(
      http.post(api('/api/employee/auth/login'), () =>
        HttpResponse.json({ accessToken: 'emp-2', employee: { displayName: 'Ada' } }),
      ),
    );
    expect(await employeeSignIn('e@x', 'pw')).toMatchObject({ displayName: 'Ada' });
    reloadEmployeeTokenFromStorage();
    expect(hasEmployeeToken()).toBe(true);
    sessionStorage.clear(); // a new window has its own, empty session storage
    reloadEmployeeTokenFromStorage();
    expect(hasEmployeeToken()).toBe(false);
  });

  it('signs out at once even when the service cannot be reached', async () => {
    let auth: string | null = null;
    server.use(
      http.post(api('/api/employee/logout'), ({ request }) => {
        auth = request.headers.get('Authorization');
        return HttpResponse.error();
      }),
    );
    setEmployeeToken('emp-3');
    employeeSignOut();
    expect(hasEmployeeToken()).toBe(false);
    expect(sessionStorage.getItem(KEY)).toBeNull();
    await new Promise((r) => setTimeout(r, 20));
    expect(auth).toBe('Bearer emp-3');
  });

  it('restores with the profile, or signs out on any failure', async () => {
    server.use(http.get(api('/api/employee/me'), () => HttpResponse.json({ displayName: 'Ada' })));
    expect(await restoreEmployeeSession()).toBeNull(); // no token: no call
    setEmployeeToken('emp-4');
    expect(await restoreEmployeeSession()).toMatchObject({ displayName: 'Ada' });
    server.use(http.get(api('/api/employee/me'), () => HttpResponse.json({}, { status: 500 })));
    expect(await restoreEmployeeSession()).toBeNull();
    expect(hasEmployeeToken()).toBe(false);
  });

  it('registers without a jobTitle member when none was given', async () => {
    const bodies: unknown[] = [];
    server.use(
      http.post(api('/api/employee/auth/register'), async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json({ message: 'Check your e-mail.' });
      }),
    );
    const base = { email: 'e@x', password: 'pw', displayName: 'Ada', vmCode: 'VM-1' };
    expect(await registerEmployee({ ...base, jobTitle: '' })).toBe('Check your e-mail.');
    await registerEmployee({ ...base, jobTitle: 'Analyst' });
    expect(bodies).toEqual([base, { ...base, jobTitle: 'Analyst' }]);
  });
});
