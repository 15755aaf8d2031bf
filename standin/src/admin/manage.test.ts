import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { ADMIN, PASSWORD, getJson, json, postJson, signIn, useTestServer } from '../testing/server.ts';

const { server, tokens, request: call } = useTestServer({}, ['super', 'admin']);

const NEW = {
  email: 'New.Person@Orvalis.test',
  displayName: 'New Person',
  role: 1,
  temporaryPassword: 'Temp-Pass-1',
};

describe('administrator management', () => {
  it('creates an administrator who must change the temporary password, audited', async () => {
    const res = await call('POST', '/api/administrators', tokens.super, NEW);
    expect(res.status).toBe(201);
    const created = await json(res);
    expect(created).toMatchObject({
      email: 'new.person@orvalis.test',
      role: 'Administrator',
      status: 'Active',
    });
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'AdministratorCreated',
      actorId: 'adm-super',
    });

    const session = await signIn(server, 'new.person@orvalis.test', 'Temp-Pass-1');
    const blocked = await getJson(server, '/api/vms?page=1&pageSize=10', session.accessToken);
    expect(blocked.body.code).toBe('password_change_required');

    const again = await call('POST', '/api/administrators', tokens.super, NEW);
    expect(again.status).toBe(409);
  });

  it.each([
    ['a role code out of range', { ...NEW, email: 'a@o.test', role: 3 }, 400],
    ['a role name instead of its code', { ...NEW, email: 'b@o.test', role: 'Administrator' }, 400],
    ['a weak temporary password', { ...NEW, email: 'c@o.test', temporaryPassword: 'lowercase1' }, 400],
    ['a bad email', { ...NEW, email: 'not-an-email' }, 400],
  ])('refuses %s', async (_name, body, status) => {
    expect((await call('POST', '/api/administrators', tokens.super, body)).status).toBe(status);
  });

  it('answers 403 to anyone but a Super Administrator', async () => {
    expect(
      (await call('POST', '/api/administrators', tokens.admin, { ...NEW, email: 'd@o.test' })).status,
    ).toBe(403);
    expect((await call('DELETE', '/api/administrators/adm-monitor', tokens.admin)).status).toBe(403);
  });

  it('disables (ending the sessions) and reactivates, audited', async () => {
    const victim = await signIn(server, ADMIN.monitor);
    expect((await call('DELETE', '/api/administrators/adm-monitor', tokens.super)).status).toBe(204);
    expect((await getJson(server, '/api/administrators/me', victim.accessToken)).status).toBe(401);
    expect(latestAudit(server.ctx.db, 1)[0]!.eventType).toBe('AdministratorDisabled');
    expect(
      (await postJson(`${server.url}/api/auth/login`, { email: ADMIN.monitor, password: PASSWORD })).status,
    ).toBe(403);

    expect((await call('POST', '/api/administrators/adm-monitor/reactivate', tokens.super)).status).toBe(204);
    expect(latestAudit(server.ctx.db, 1)[0]!.eventType).toBe('AdministratorEnabled');
    await signIn(server, ADMIN.monitor);
  });

  it('refuses to let an administrator disable themself (409)', async () => {
    const self = await call('DELETE', '/api/administrators/adm-super', tokens.super);
    expect(self.status).toBe(409);
    expect((await json(self)).code).toBe('self_disable');
    expect((await getJson(server, '/api/administrators/me', tokens.super)).body.status).toBe('Active');
  });

  it('resets a password to a temporary one and ends that administrator sessions', async () => {
    const victim = await signIn(server, ADMIN.adminNoRecordings);
    const res = await call(
      'POST',
      '/api/administrators/adm-admin-no-recordings/reset-password',
      tokens.super,
      {
        newPassword: 'Reset-Pass-9',
      },
    );
    expect(res.status).toBe(204);
    expect((await getJson(server, '/api/administrators/me', victim.accessToken)).status).toBe(401);
    const fresh = await signIn(server, ADMIN.adminNoRecordings, 'Reset-Pass-9');
    expect((await getJson(server, '/api/administrators/me', fresh.accessToken)).body.mustChangePassword).toBe(
      true,
    );
    expect(latestAudit(server.ctx.db, 5).map((e) => e.eventType)).toContain('AdministratorPasswordReset');
    expect(
      (
        await call('POST', '/api/administrators/nobody/reset-password', tokens.super, {
          newPassword: 'Reset-Pass-9',
        })
      ).status,
    ).toBe(404);
  });
});
