import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { PASSWORD, postJson, useTestServer, type Json, json } from '../testing/server.ts';

const { server } = useTestServer();

const call = (path: string, body?: object, token?: string): Promise<Response> =>
  postJson(`${server.url}${path}`, body, token ? { authorization: `Bearer ${token}` } : {});
const me = (token: string): Promise<Response> =>
  fetch(`${server.url}/api/employee/me`, { headers: { authorization: `Bearer ${token}` } });
async function signIn(email: string, password = PASSWORD): Promise<Json> {
  const res = await call('/api/employee/auth/login', { email, password });
  expect(res.status).toBe(200);
  return res.json();
}

describe('employee registration', () => {
  const base = {
    email: 'new.hire@orvalis.test',
    password: 'twelve-chars-ok',
    displayName: 'New Hire',
    vmCode: 'VM-0003',
  };

  it.each([
    ['an unknown workstation code', { ...base, vmCode: 'VM-9999' }, 400, 'unknown_vm_code'],
    ['a short password', { ...base, password: 'short' }, 400, 'weak_password'],
    ['a bad address', { ...base, email: 'not-an-address' }, 400, 'invalid_request'],
    ['an address already taken', { ...base, email: 'jane.doe@orvalis.test' }, 409, 'duplicate_email'],
  ])('refuses %s', async (_name, body, status, code) => {
    const res = await call('/api/employee/auth/register', body);
    expect(res.status).toBe(status);
    expect((await json(res)).code).toBe(code);
  });

  it('creates an account awaiting approval that cannot sign in yet', async () => {
    const res = await call('/api/employee/auth/register', { ...base, vmCode: ' vm-0003 ' });
    expect(res.status).toBe(201);
    expect((await json(res)).message).toEqual(expect.any(String));
    const row = server.ctx.db
      .prepare('SELECT status, job_title, virtual_machine_id FROM employee_accounts WHERE email = ?')
      .get(base.email) as Json;
    expect(row).toMatchObject({ status: 'PendingApproval', job_title: '' });
    const login = await call('/api/employee/auth/login', { email: base.email, password: base.password });
    expect(login.status).toBe(403);
    expect((await json(login)).code).toBe('account_pending_approval');
  });
});

describe('employee sign-in and session', () => {
  it.each([
    ['samuel.adeyemi@orvalis.test', 403, 'account_disabled'],
    ['aiden.murphy@orvalis.test', 403, 'account_rejected'],
    ['mateo.silva@orvalis.test', 403, 'account_pending_approval'],
  ])('refuses %s with its account state', async (email, status, code) => {
    const res = await call('/api/employee/auth/login', { email, password: PASSWORD });
    expect(res.status).toBe(status);
    expect((await json(res)).code).toBe(code);
  });

  it('refuses a wrong password with 401 and its message', async () => {
    const res = await call('/api/employee/auth/login', {
      email: 'jane.doe@orvalis.test',
      password: 'wrong-password',
    });
    expect(res.status).toBe(401);
    expect((await json(res)).message).toBe('Invalid email or password.');
  });

  it('signs in, reads the profile, changes the password and signs out', async () => {
    const { accessToken, employee } = await signIn('ravi.patel@orvalis.test');
    expect(employee).toMatchObject({
      displayName: 'Ravi Patel',
      email: 'ravi.patel@orvalis.test',
      jobTitle: 'Backend Engineer',
      status: 'Active',
      mustChangePassword: true,
      avatarUrl: null,
      audioConsentGrantedUtc: null,
      remoteControlConsentGrantedUtc: null,
      microphoneConsentGrantedUtc: null,
    });
    expect((await me(accessToken)).status).toBe(200);

    const wrong = await call(
      '/api/employee/change-password',
      { currentPassword: 'nope', newPassword: 'another-good-one' },
      accessToken,
    );
    expect(wrong.status).toBe(400);
    const changed = await call(
      '/api/employee/change-password',
      { currentPassword: PASSWORD, newPassword: 'another-good-one' },
      accessToken,
    );
    expect(changed.status).toBe(200);
    expect((await json(changed)).mustChangePassword).toBe(false);
    expect((await me(accessToken)).status).toBe(200);

    expect((await call('/api/employee/logout', undefined, accessToken)).status).toBe(204);
    expect((await me(accessToken)).status).toBe(401);
    await signIn('ravi.patel@orvalis.test', 'another-good-one');
  });
});

describe('forgotten password', () => {
  it('answers the same for unknown addresses and sends no mail for them', async () => {
    const res = await call('/api/employee/auth/forgot-password', { email: 'ghost@orvalis.test' });
    expect(res.status).toBe(200);
    expect((await json(res)).message).toBe(
      'If that address belongs to an employee account, a reset link is on its way.',
    );
    expect(server.ctx.outbox.list('ghost@orvalis.test')).toHaveLength(0);
  });

  it('mails a one-use link that sets a new password and ends open sessions', async () => {
    const { accessToken } = await signIn('amara.okafor@orvalis.test');
    expect(
      (await call('/api/employee/auth/forgot-password', { email: 'Amara.Okafor@orvalis.test' })).status,
    ).toBe(200);
    const outbox = await json(fetch(`${server.url}/__sim/outbox?to=amara.okafor@orvalis.test`));
    expect(outbox).toHaveLength(1);
    const link = new URL(outbox[0].link);
    expect(link.pathname).toBe('/employee');
    const token = link.searchParams.get('reset')!;

    expect((await call('/api/employee/auth/reset-password', { token, newPassword: 'short' })).status).toBe(
      400,
    );
    expect(
      (await call('/api/employee/auth/reset-password', { token, newPassword: 'fresh-password-1' })).status,
    ).toBe(204);
    const again = await call('/api/employee/auth/reset-password', { token, newPassword: 'fresh-password-2' });
    expect(again.status).toBe(400);
    expect((await json(again)).code).toBe('invalid_reset_token');
    expect((await me(accessToken)).status).toBe(401);
    await signIn('amara.okafor@orvalis.test', 'fresh-password-1');
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'PasswordChanged',
      metadata: { via: 'ResetLink' },
    });
  });
});
