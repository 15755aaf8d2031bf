import { http, HttpResponse } from 'msw';
import { beforeEach, describe, expect, it } from 'vitest';
import { adminSignIn, combinedSignIn, restoreAdminSession, signOut } from './auth';
import { getAccessToken } from '../service/client';
import { hasEmployeeToken, setEmployeeToken } from '../service/employeeClient';
import { hasSessionMarker, setSessionMarker } from './marker';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();

type Reply = () => Response;
const ok =
  (body: Record<string, unknown>): Reply =>
  () =>
    HttpResponse.json(body);
const fail =
  (status: number, body?: Record<string, unknown>): Reply =>
  () =>
    body === undefined ? new HttpResponse(null, { status }) : HttpResponse.json(body, { status });

interface Sent {
  admin: Record<string, unknown>[];
  employee: Record<string, unknown>[];
}

function serve(admin: Reply, employee: Reply = fail(401)): Sent {
  const sent: Sent = { admin: [], employee: [] };
  server.use(
    http.post(api('/api/auth/login'), async ({ request }) => {
      sent.admin.push((await request.json()) as Record<string, unknown>);
      return admin();
    }),
    http.post(api('/api/employee/auth/login'), async ({ request }) => {
      sent.employee.push((await request.json()) as Record<string, unknown>);
      return employee();
    }),
  );
  return sent;
}

beforeEach(() => setEmployeeToken(null));

describe('combined sign-in', () => {
  it('signs an administrator in: token held, marker set', async () => {
    const sent = serve(ok({ accessToken: 'adm-token' }));
    expect(await combinedSignIn({ email: 'a@x', password: 'pw' })).toBe('admin');
    expect(getAccessToken()).toBe('adm-token');
    expect(hasSessionMarker()).toBe(true);
    expect(sent.admin).toEqual([{ email: 'a@x', password: 'pw', totpCode: null }]);
    expect(sent.employee).toHaveLength(0);
  });

  it('asks for a code without storing a token or touching the marker', async () => {
    serve(ok({ mfaRequired: true }));
    expect(await combinedSignIn({ email: 'a@x', password: 'pw' })).toBe('mfa-required');
    expect(getAccessToken()).toBeNull();
    expect(hasSessionMarker()).toBe(false);
  });

  it('falls back to the employee sign-in without the code on wrong credentials', async () => {
    const sent = serve(
      fail(401, { message: 'Invalid email or password.' }),
      ok({ accessToken: 'emp-token', employee: { displayName: 'Ada' } }),
    );
    expect(await combinedSignIn({ email: 'e@x', password: 'pw', code: '123456' })).toBe('employee');
    expect(sent.employee).toEqual([{ email: 'e@x', password: 'pw' }]);
    expect(hasEmployeeToken()).toBe(true);
    expect(getAccessToken()).toBeNull();
    expect(hasSessionMarker()).toBe(false);
  });

  it.each([
    ['the employee message', fail(401, { message: 'Account disabled.' }), 'Account disabled.'],
    ['the employee fallback', fail(401), 'Sign in failed.'],
    ['the employee 429 text', fail(429), 'Too many attempts. Please wait a minute and try again.'],
  ])('shows %s when both fail', async (_label, employee, message) => {
    serve(fail(401), employee);
    await expect(combinedSignIn({ email: 'e@x', password: 'pw' })).rejects.toThrow(message);
  });

  it('raises a 429 of the administrator sign-in unchanged, never trying the employee', async () => {
    const sent = serve(fail(429));
    await expect(combinedSignIn({ email: 'a@x', password: 'pw' })).rejects.toMatchObject({
      name: 'ApiError',
      status: 429,
      message: 'Too many attempts. Please wait a minute and try again.',
    });
    expect(sent.employee).toHaveLength(0);
  });

  it('tries the employee after a network failure of the administrator sign-in', async () => {
    const sent = serve(
      () => HttpResponse.error(),
      ok({ accessToken: 'emp', employee: { displayName: 'Ada' } }),
    );
    expect(await combinedSignIn({ email: 'e@x', password: 'pw' })).toBe('employee');
    expect(sent.employee).toHaveLength(1);
  });

  describe('in the code step', () => {
    it('sends the trimmed code with the same e-mail and password', async () => {
      const sent = serve(ok({ accessToken: 't' }));
      const input = { email: 'a@x', password: 'pw', code: ' 123456 ', codeStep: true };
      expect(await combinedSignIn(input)).toBe('admin');
      expect(sent.admin).toEqual([{ email: 'a@x', password: 'pw', totpCode: '123456' }]);
    });

    it.each([
      ['its message', fail(401, { message: 'Code expired.' }), 'Code expired.'],
      ['the wrong-code text without one', fail(401), 'That code is not correct.'],
      ['a 429 as it is', fail(429), 'Too many attempts. Please wait a minute and try again.'],
    ])(
      'shows a failure with %s and never offers the password to the employee endpoint',
      async (_l, admin, message) => {
        const sent = serve(admin, ok({ accessToken: 'emp', employee: {} }));
        await expect(
          combinedSignIn({ email: 'a@x', password: 'pw', code: '000000', codeStep: true }),
        ).rejects.toThrow(message);
        expect(sent.employee).toHaveLength(0);
        expect(hasEmployeeToken()).toBe(false);
      },
    );

    it('asks again when the code is empty (sent as null)', async () => {
      const sent = serve(ok({ mfaRequired: true }));
      const input = { email: 'a@x', password: 'pw', code: '  ', codeStep: true };
      expect(await combinedSignIn(input)).toBe('mfa-required');
      expect(sent.admin[0]?.totpCode).toBeNull();
    });
  });
});

it('administrator sign-in sends the client header and cookies', async () => {
  let seen: Request | undefined;
  server.use(
    http.post(api('/api/auth/login'), ({ request }) => {
      seen = request;
      return HttpResponse.json({ accessToken: 't' });
    }),
  );
  await adminSignIn('a@x', 'pw');
  expect(seen?.headers.get('X-Orvalis-Client')).toBe('admin-web (web)');
  expect(seen?.credentials).toBe('include');
});

describe('restore at start', () => {
  it('makes no call and signs out at once without the marker', async () => {
    const calls: string[] = [];
    server.events.on('request:start', ({ request }) => calls.push(request.url));
    expect(await restoreAdminSession()).toBeNull();
    server.events.removeAllListeners();
    expect(calls).toEqual([]);
  });

  it('refreshes through the cookie and returns the own record', async () => {
    setSessionMarker();
    server.use(
      http.get(api('/api/administrators/me'), ({ request }) =>
        request.headers.get('Authorization') === 'Bearer fresh'
          ? HttpResponse.json({ id: 'a1', displayName: 'Ada' })
          : new HttpResponse(null, { status: 401 }),
      ),
      http.post(api('/api/auth/refresh'), () => HttpResponse.json({ accessToken: 'fresh' })),
    );
    expect(await restoreAdminSession()).toMatchObject({ id: 'a1' });
    expect(hasSessionMarker()).toBe(true);
  });

  it('removes the marker when the refresh is refused', async () => {
    setSessionMarker();
    server.use(
      http.get(api('/api/administrators/me'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => new HttpResponse(null, { status: 401 })),
    );
    expect(await restoreAdminSession()).toBeNull();
    expect(hasSessionMarker()).toBe(false);
  });
});

it('sign-out forgets token and marker even when the service cannot be reached', async () => {
  setSessionMarker();
  server.use(http.post(api('/api/auth/logout'), () => HttpResponse.error()));
  await expect(signOut()).rejects.toThrow();
  expect(getAccessToken()).toBeNull();
  expect(hasSessionMarker()).toBe(false);
});
