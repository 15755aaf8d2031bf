import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { getJson, json, signIn, ADMIN, useTestServer } from '../testing/server.ts';

const { server, tokens, request: call } = useTestServer({}, ['super', 'admin', 'monitor']);

describe('tab levels', () => {
  it('lists every tab (unset ones at the role default), sets one, and the change narrows that administrator at once', async () => {
    const fresh = await json(
      call('POST', '/api/administrators', tokens.super, {
        email: 'tabs@orvalis.test',
        displayName: 'Tab Person',
        role: 2,
        temporaryPassword: 'Temp-Pass-1',
      }),
    );
    const listed = await json(call('GET', `/api/tab-permissions/administrator/${fresh.id}`, tokens.super));
    expect(listed).toHaveLength(10);
    expect(listed).toContainEqual({ tab: 'Logs', level: 'ReadOnly' });
    expect(listed).toContainEqual({ tab: 'Settings', level: 'None' });

    // Nina reads the audit trail until her Logs tab is set to None.
    expect((await getJson(server, '/api/audit-events?page=1&pageSize=5', tokens.admin)).status).toBe(200);
    const put = await call('PUT', '/api/tab-permissions/administrator/adm-admin', tokens.super, {
      tab: 'Logs',
      level: 'None',
    });
    expect(put.status).toBe(204);
    expect((await getJson(server, '/api/audit-events?page=1&pageSize=5', tokens.admin)).status).toBe(403);
    expect((await getJson(server, '/api/tab-permissions/me', tokens.admin)).body).toContainEqual({
      tab: 'Logs',
      level: 'None',
    });
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'ConfigurationChanged',
      metadata: expect.objectContaining({ tab: 'Logs', from: 'ReadWrite', to: 'None' }),
    });
    await call('PUT', '/api/tab-permissions/administrator/adm-admin', tokens.super, {
      tab: 'Logs',
      level: 'ReadWrite',
    });
  });

  it.each([
    ['an unknown tab', 'adm-admin', { tab: 'Kitchen', level: 'None' }, 400],
    ['an unknown level', 'adm-admin', { tab: 'Logs', level: 'Write' }, 400],
    ['a Super Administrator', 'adm-super-mfa', { tab: 'Logs', level: 'None' }, 409],
    ['an unknown administrator', 'adm-nobody', { tab: 'Logs', level: 'None' }, 404],
  ])('refuses %s', async (_name, id, body, status) => {
    expect((await call('PUT', `/api/tab-permissions/administrator/${id}`, tokens.super, body)).status).toBe(
      status,
    );
  });

  it('is managed by Super Administrators only', async () => {
    expect((await call('GET', '/api/tab-permissions/administrator/adm-monitor', tokens.admin)).status).toBe(
      403,
    );
    expect(
      (
        await call('PUT', '/api/tab-permissions/administrator/adm-admin', tokens.admin, {
          tab: 'Logs',
          level: 'None',
        })
      ).status,
    ).toBe(403);
  });
});

describe('data permissions', () => {
  it('stores the complete set sent (what is left out is dropped), audited with what changed', async () => {
    const res = await call('PUT', '/api/administrators/adm-admin/capabilities', tokens.super, {
      capabilities: ['TolvaneView', 'ManageDataRetention'],
    });
    expect(await json(res)).toEqual({ capabilities: ['ManageDataRetention', 'TolvaneView'] });
    expect(
      (await getJson(server, '/api/administrators/me/capabilities', tokens.admin)).body.capabilities,
    ).toEqual(['ManageDataRetention', 'TolvaneView']);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'AdministratorCapabilitiesChanged',
      metadata: expect.objectContaining({
        added: ['ManageDataRetention'],
        removed: ['DeleteRecordings', 'DeleteScreenshots', 'TolvaneViewLogs'],
      }),
    });
  });

  it('refuses unknown names, a Super Administrator, and anyone but a Super Administrator', async () => {
    const bad = await call('PUT', '/api/administrators/adm-admin/capabilities', tokens.super, {
      capabilities: ['TolvaneView', 'Everything'],
    });
    expect(bad.status).toBe(400);
    expect(
      (await json(call('GET', '/api/administrators/adm-admin/capabilities', tokens.super))).capabilities,
    ).toEqual(['ManageDataRetention', 'TolvaneView']);
    expect(
      (
        await call('PUT', '/api/administrators/adm-super-mfa/capabilities', tokens.super, {
          capabilities: [],
        })
      ).status,
    ).toBe(409);
    expect((await call('GET', '/api/administrators/adm-admin/capabilities', tokens.monitor)).status).toBe(
      403,
    );
  });
});

describe('machine and department grants', () => {
  it('grants a department, which shows its machines; revoking hides them again and stays listed as revoked', async () => {
    const vms = async (): Promise<string[]> =>
      (await getJson(server, '/api/vms?page=1&pageSize=100', tokens.monitor)).body.items.map(
        (v: { department: string }) => v.department,
      );
    expect(new Set(await vms())).toEqual(new Set(['Engineering']));

    const grant = await call('POST', '/api/administrators/adm-monitor/permissions', tokens.super, {
      virtualMachineId: null,
      department: 'Design',
      canView: true,
      canExportLogs: true,
      validToUtc: null,
    });
    expect(grant.status).toBe(201);
    const created = await json(grant);
    expect(new Set(await vms())).toEqual(new Set(['Engineering', 'Design']));
    expect((await getJson(server, '/api/administrators/me', tokens.monitor)).body.canExportLogs).toBe(true);

    expect((await call('DELETE', `/api/administrators/permissions/${created.id}`, tokens.super)).status).toBe(
      204,
    );
    expect(new Set(await vms())).toEqual(new Set(['Engineering']));
    const listed = await json(call('GET', '/api/administrators/adm-monitor/permissions', tokens.super));
    expect(listed.find((p: { id: string }) => p.id === created.id).revokedUtc).toEqual(expect.any(String));
    expect((await call('DELETE', '/api/administrators/permissions/nope', tokens.super)).status).toBe(404);
  });

  it('refuses a machine that does not exist and a grant to a Super Administrator', async () => {
    const body = { virtualMachineId: 'vm-missing', department: null, canView: true, canExportLogs: false };
    expect(
      (await call('POST', '/api/administrators/adm-monitor/permissions', tokens.super, body)).status,
    ).toBe(400);
    const onSuper = { virtualMachineId: null, department: 'QA', canView: true, canExportLogs: false };
    expect(
      (await call('POST', '/api/administrators/adm-super-mfa/permissions', tokens.super, onSuper)).status,
    ).toBe(409);
  });
});

describe('the role', () => {
  it('refuses to demote the last active Super Administrator, and disabling the other one leaves the last', async () => {
    // Two are active: Mara may demote Theo, then Theo is gone as a Super Administrator.
    const demote = await call('PUT', '/api/administrators/adm-super-mfa/role', tokens.super, { role: 1 });
    expect((await json(demote)).role).toBe('Administrator');
    const last = await call('PUT', '/api/administrators/adm-super/role', tokens.super, { role: 2 });
    expect(last.status).toBe(409);
    expect((await json(last)).code).toBe('last_super_administrator');
    expect(
      (await call('PUT', '/api/administrators/adm-super-mfa/role', tokens.super, { role: 0 })).status,
    ).toBe(200);
  });

  it('ends a disabled administrator at once: access token refused, refresh family revoked', async () => {
    const victim = await signIn(server, ADMIN.adminNoRecordings);
    expect((await call('DELETE', '/api/administrators/adm-admin-no-recordings', tokens.super)).status).toBe(
      204,
    );
    expect((await getJson(server, '/api/vms?page=1&pageSize=5', victim.accessToken)).status).toBe(401);
    const refresh = await fetch(`${server.url}/api/auth/refresh`, {
      method: 'POST',
      headers: { cookie: victim.cookie },
    });
    expect(refresh.status).toBe(401);
    await call('POST', '/api/administrators/adm-admin-no-recordings/reactivate', tokens.super);
    // Re-enabled, the old session stays ended.
    expect(
      (await fetch(`${server.url}/api/auth/refresh`, { method: 'POST', headers: { cookie: victim.cookie } }))
        .status,
    ).toBe(401);
  });
});
