import { describe, expect, it } from 'vitest';
import { decodeJwt } from 'jose';
import { totpCode } from './totp.ts';
import { latestAudit } from '../audit/store.ts';
import {
  ADMIN,
  PASSWORD,
  cookieFrom,
  getJson,
  postJson,
  signIn,
  startServer,
  useTestServer,
  json,
} from '../testing/server.ts';

const { server } = useTestServer();

const login = (body: object): Promise<Response> => postJson(`${server.url}/api/auth/login`, body);
const refresh = (cookie?: string): Promise<Response> =>
  fetch(`${server.url}/api/auth/refresh`, { method: 'POST', headers: cookie ? { cookie } : {} });

describe('administrator sign-in', () => {
  it.each([
    [
      'wrong password',
      { email: ADMIN.super, password: 'not-the-password' },
      401,
      'Invalid email or password.',
      'invalid_credentials',
    ],
    [
      'unknown account',
      { email: 'nobody@orvalis.test', password: PASSWORD },
      401,
      'Invalid email or password.',
      'invalid_credentials',
    ],
    [
      'disabled account',
      { email: ADMIN.disabled, password: PASSWORD },
      403,
      'This account is disabled.',
      'account_disabled',
    ],
    [
      'locked account',
      { email: ADMIN.locked, password: PASSWORD },
      403,
      'This account is locked. Ask a super administrator for help.',
      'account_locked',
    ],
    // Refused by the contract's shape of the body, before any account is looked at.
    ['missing password', { email: ADMIN.super }, 400, 'password is missing.', 'invalid_request'],
  ])('refuses a %s with a JSON error and no cookie', async (_name, body, status, message, code) => {
    const res = await login(body);
    expect(res.status).toBe(status);
    expect(await json(res)).toMatchObject({ message, code, error: expect.any(String) });
    expect(cookieFrom(res, 'orvalis_refresh')).toBeNull();
  });

  it('answers a token with role and subject and an HttpOnly, Secure, SameSite=None refresh cookie', async () => {
    const res = await login({ email: ADMIN.admin, password: PASSWORD, totpCode: null });
    expect(res.status).toBe(200);
    const body = await json(res);
    expect(body.mfaRequired).toBe(false);
    const claims = decodeJwt(body.accessToken);
    expect(claims).toMatchObject({ role: 'Administrator', sub: 'adm-admin' });
    expect(decodeJwt(body.accessToken).exp! - claims.iat!).toBe(900);
    const cookie = cookieFrom(res, 'orvalis_refresh')!.header;
    expect(cookie).toMatch(/HttpOnly/i);
    expect(cookie).toMatch(/Secure/i);
    expect(cookie).toMatch(/SameSite=None/i);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'AdminLoginSucceeded',
      actorId: 'adm-admin',
      result: 'Success',
    });
  });

  it('asks for a code, accepts it once, and refuses the same code again', async () => {
    const secret = (
      server.ctx.db.prepare('SELECT totp_secret FROM administrators WHERE email = ?').get(ADMIN.superMfa) as {
        totp_secret: string;
      }
    ).totp_secret;
    const first = await login({ email: ADMIN.superMfa, password: PASSWORD, totpCode: null });
    expect(await json(first)).toEqual({ mfaRequired: true });
    expect(cookieFrom(first, 'orvalis_refresh')).toBeNull();

    const code = totpCode(secret);
    const second = await login({ email: ADMIN.superMfa, password: PASSWORD, totpCode: code });
    expect(second.status).toBe(200);
    expect((await json(second)).accessToken).toEqual(expect.any(String));

    const replay = await login({ email: ADMIN.superMfa, password: PASSWORD, totpCode: code });
    expect(replay.status).toBe(401);
    expect((await json(replay)).message).toBe('Invalid authentication code.');

    // A code from the previous step is within the allowed drift but older than the one used, so it is refused too.
    const older = await login({
      email: ADMIN.superMfa,
      password: PASSWORD,
      totpCode: totpCode(secret, Date.now() - 30_000),
    });
    expect(older.status).toBe(401);
  });

  it('answers 429 after repeated failures, even for the right password, and other accounts still sign in', async () => {
    const own = await startServer({ loginThrottle: { windowSeconds: 60, perAccount: 3, perAddress: 50 } });
    try {
      for (let i = 0; i < 3; i++) {
        expect(
          (await postJson(`${own.url}/api/auth/login`, { email: ADMIN.admin, password: 'wrong-password!' }))
            .status,
        ).toBe(401);
      }
      const blocked = await postJson(`${own.url}/api/auth/login`, { email: ADMIN.admin, password: PASSWORD });
      expect(blocked.status).toBe(429);
      expect((await json(blocked)).message).toBe('Too many attempts. Please wait a minute and try again.');
      const employeeBlocked = await postJson(`${own.url}/api/employee/auth/login`, {
        email: ADMIN.admin,
        password: PASSWORD,
      });
      expect(employeeBlocked.status).toBe(429);
      expect(
        (await postJson(`${own.url}/api/auth/login`, { email: ADMIN.super, password: PASSWORD })).status,
      ).toBe(200);
    } finally {
      await own.close();
    }
  });
});

describe('refresh and sign-out', () => {
  it('rotates the cookie on every refresh and revokes the whole family when an old cookie comes back', async () => {
    const session = await signIn(server, ADMIN.super);
    const r1 = await refresh(session.cookie);
    expect(r1.status).toBe(200);
    expect(decodeJwt((await json(r1)).accessToken).sub).toBe('adm-super');
    const second = cookieFrom(r1, 'orvalis_refresh')!.pair;
    expect(second).not.toBe(session.cookie);

    const reuse = await refresh(session.cookie);
    expect(reuse.status).toBe(401);
    expect(await json(reuse)).toMatchObject({ code: 'session_expired' });
    // The thief's copy and the rightful newer cookie die together.
    expect((await refresh(second)).status).toBe(401);
    expect(latestAudit(server.ctx.db, 5).some((e) => e.metadata.reason === 'RefreshTokenReused')).toBe(true);
  });

  it('refuses a refresh without a cookie or with an unknown one', async () => {
    expect((await refresh()).status).toBe(401);
    expect((await refresh('orvalis_refresh=made-up')).status).toBe(401);
  });

  it('signs out with the cookie alone: the family is revoked and the cookie cleared', async () => {
    const session = await signIn(server, ADMIN.super);
    const out = await fetch(`${server.url}/api/auth/logout`, {
      method: 'POST',
      headers: { cookie: session.cookie },
    });
    expect(out.status).toBe(204);
    expect(cookieFrom(out, 'orvalis_refresh')!.header).toMatch(/Expires=Thu, 01 Jan 1970|Max-Age=0/);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'AdminLogout',
      actorId: 'adm-super',
    });
    expect((await refresh(session.cookie)).status).toBe(401);
  });

  it('refuses an expired access token, and a refresh cures it', async () => {
    const own = await startServer();
    try {
      // A lifetime in the past issues tokens that are already expired, without waiting in the test.
      own.ctx.settings.accessTokenTtlSeconds = -60;
      const session = await signIn(own, ADMIN.super);
      const stale = await getJson(own, '/api/administrators/me', session.accessToken);
      expect(stale).toMatchObject({ status: 401, body: { code: 'unauthorized' } });
      own.ctx.settings.accessTokenTtlSeconds = 900;
      const renewed = await fetch(`${own.url}/api/auth/refresh`, {
        method: 'POST',
        headers: { cookie: session.cookie },
      });
      const { accessToken } = await json(renewed);
      expect((await getJson(own, '/api/administrators/me', accessToken)).status).toBe(200);
    } finally {
      await own.close();
    }
  });
});

describe('own record, permissions and password change', () => {
  it('serves the own record, capabilities and tab permissions', async () => {
    const { accessToken } = await signIn(server, ADMIN.admin);
    const me = await getJson(server, '/api/administrators/me', accessToken);
    expect(me.body).toMatchObject({
      id: 'adm-admin',
      displayName: 'Nina Alvarez',
      email: ADMIN.admin,
      role: 'Administrator',
      status: 'Active',
      organizationId: 'org-demo',
      avatarUrl: null,
      canExportLogs: true,
      createdUtc: expect.any(String),
      lastLoginUtc: expect.any(String),
    });
    expect(
      (await getJson(server, '/api/administrators/me/capabilities', accessToken)).body.capabilities,
    ).toEqual(['DeleteRecordings', 'DeleteScreenshots', 'TolvaneView', 'TolvaneViewLogs']);
    const tabs = (await getJson(server, '/api/tab-permissions/me', accessToken)).body;
    expect(tabs).toHaveLength(10);
    expect(tabs).toContainEqual({ tab: 'Administrators', level: 'None' });
  });

  it('holds a pending password change over the data calls until the password is changed', async () => {
    const session = await signIn(server, ADMIN.mustChange);
    const blocked = await getJson(server, '/api/vms?page=1&pageSize=200', session.accessToken);
    expect(blocked.status).toBe(403);
    expect(blocked.body.code).toBe('password_change_required');
    expect(
      (await getJson(server, '/api/administrators/me', session.accessToken)).body.mustChangePassword,
    ).toBe(true);

    const change = (body: object): Promise<Response> =>
      postJson(`${server.url}/api/auth/change-password`, body, {
        authorization: `Bearer ${session.accessToken}`,
      });
    const wrong = await change({ currentPassword: 'nope-nope-nope', newPassword: 'A-brand-new-secret-1' });
    expect(wrong.status).toBe(400);
    expect((await json(wrong)).message).toBe('The current password is incorrect.');
    expect((await change({ currentPassword: PASSWORD, newPassword: 'short' })).status).toBe(400);
    expect((await change({ currentPassword: PASSWORD, newPassword: 'A-brand-new-secret-1' })).status).toBe(
      204,
    );

    expect((await getJson(server, '/api/vms?page=1&pageSize=200', session.accessToken)).status).toBe(200);
    expect((await login({ email: ADMIN.mustChange, password: 'A-brand-new-secret-1' })).status).toBe(200);
    expect(latestAudit(server.ctx.db, 3).map((e) => e.eventType)).toContain('PasswordChanged');
  });

  it('answers 401 without a token or with an employee token', async () => {
    expect((await fetch(`${server.url}/api/administrators/me`)).status).toBe(401);
    const emp = await postJson(`${server.url}/api/employee/auth/login`, {
      email: 'jane.doe@orvalis.test',
      password: PASSWORD,
    });
    const { accessToken } = await json(emp);
    expect((await getJson(server, '/api/administrators/me', accessToken)).status).toBe(401);
  });
});
