import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { totpCode } from '../auth/totp.ts';
import { ADMIN, PASSWORD, getJson, json, postJson, signIn, useTestServer } from '../testing/server.ts';

const { server, tokens, request: call } = useTestServer({}, ['super', 'admin']);

const orgs = async (): Promise<
  { id: string; name: string; administratorCount: number; virtualMachineCount: number; requireMfa: boolean }[]
> => json(call('GET', '/api/organizations', tokens.super));

describe('organisations', () => {
  it('creates and renames with counts, refusing blank and duplicate names', async () => {
    expect((await call('POST', '/api/organizations', tokens.super, { name: '  Northwind  ' })).status).toBe(
      201,
    );
    const north = (await orgs()).find((o) => o.name === 'Northwind')!;
    expect(north).toMatchObject({ administratorCount: 0, virtualMachineCount: 0, requireMfa: false });
    expect((await call('POST', '/api/organizations', tokens.super, { name: ' ' })).status).toBe(400);
    expect((await call('POST', '/api/organizations', tokens.super, { name: 'northwind' })).status).toBe(409);
    expect(
      (await call('PUT', `/api/organizations/${north.id}`, tokens.super, { name: 'Northwind Ltd' })).status,
    ).toBe(204);
    expect((await orgs()).map((o) => o.name)).toContain('Northwind Ltd');
    expect((await call('PUT', '/api/organizations/org-nope', tokens.super, { name: 'X' })).status).toBe(404);
    expect((await call('POST', '/api/organizations', tokens.admin, { name: 'Mine' })).status).toBe(403);
    expect(latestAudit(server.ctx.db, 1)[0]!.eventType).toBe('ConfigurationChanged');
  });

  it('scopes what an administrator reads to the machines of their organisation', async () => {
    const north = (await orgs()).find((o) => o.name === 'Northwind Ltd')!;
    const list = async (): Promise<string[]> =>
      (await getJson(server, '/api/vms?page=1&pageSize=100', tokens.admin)).body.items.map(
        (v: { id: string }) => v.id,
      );
    const before = await list();
    expect(before.length).toBeGreaterThan(1);
    const moved = before[0]!;
    expect(
      (
        await call('PUT', `/api/organizations/virtual-machines/${moved}`, tokens.super, {
          organizationId: north.id,
        })
      ).status,
    ).toBe(204);
    expect(await list()).not.toContain(moved);
    // Its trail and its stream ticket go with it.
    const trail = await getJson(
      server,
      `/api/audit-events?page=1&pageSize=5&virtualMachineId=${moved}`,
      tokens.admin,
    );
    expect(trail.body.items).toEqual([]);
    const ticket = await call('POST', `/api/vms/${moved}/stream-ticket`, tokens.admin, {});
    // Refused as a machine that does not exist would be.
    expect(ticket.status).toBe(404);
    expect((await json(ticket)).message).toBe('No such virtual machine.');
    expect((await orgs()).find((o) => o.id === north.id)!.virtualMachineCount).toBe(1);

    // Nina follows the machine into Northwind: now she sees it and none of the others.
    expect(
      (
        await call('PUT', '/api/organizations/administrators/adm-admin', tokens.super, {
          organizationId: north.id,
        })
      ).status,
    ).toBe(204);
    expect(await list()).toEqual([moved]);
    await call('PUT', '/api/organizations/administrators/adm-admin', tokens.super, {
      organizationId: 'org-demo',
    });
    await call('PUT', `/api/organizations/virtual-machines/${moved}`, tokens.super, {
      organizationId: 'org-demo',
    });
    expect(await list()).toEqual(before);
  });

  it('never assigns a Super Administrator, and refuses an unknown organisation', async () => {
    expect(
      (
        await call('PUT', '/api/organizations/administrators/adm-super-mfa', tokens.super, {
          organizationId: 'org-demo',
        })
      ).status,
    ).toBe(409);
    expect(
      (
        await call('PUT', '/api/organizations/administrators/adm-monitor', tokens.super, {
          organizationId: 'org-nope',
        })
      ).status,
    ).toBe(400);
  });

  it('with MFA required, signs in with a code, or holds an administrator without one to enrolment', async () => {
    expect(
      (await call('PUT', '/api/organizations/org-demo/require-mfa', tokens.super, { requireMfa: 'yes' }))
        .status,
    ).toBe(400);
    expect(
      (await call('PUT', '/api/organizations/org-demo/require-mfa', tokens.super, { requireMfa: true }))
        .status,
    ).toBe(204);

    const login = await json(
      postJson(`${server.url}/api/auth/login`, { email: ADMIN.monitor, password: PASSWORD }),
    );
    expect(login.mfaEnrollmentRequired).toBe(true);
    const held = await getJson(server, '/api/vms?page=1&pageSize=5', login.accessToken);
    expect(held.status).toBe(403);
    expect(held.body.code).toBe('mfa_enrollment_required');
    expect(
      (await getJson(server, '/api/administrators/me', login.accessToken)).body.mfaEnrollmentRequired,
    ).toBe(true);

    const mfa = (path: string, body?: unknown): Promise<Response> =>
      call('POST', `/api/auth/mfa${path}`, login.accessToken, body);
    const { secret } = await json(mfa('/enroll/begin'));
    expect((await mfa('/enroll/confirm', { code: totpCode(secret) })).status).toBe(200);
    expect((await getJson(server, '/api/vms?page=1&pageSize=5', login.accessToken)).status).toBe(200);
    // Now a code is asked at sign-in, and the factor cannot be turned off while the organisation requires it.
    expect(
      (await json(postJson(`${server.url}/api/auth/login`, { email: ADMIN.monitor, password: PASSWORD })))
        .mfaRequired,
    ).toBe(true);
    const off = await mfa('/disable', { code: totpCode(secret, Date.now() + 30_000) });
    expect(off.status).toBe(409);

    await call('PUT', '/api/organizations/org-demo/require-mfa', tokens.super, { requireMfa: false });
    const other = await signIn(server, ADMIN.adminNoRecordings);
    expect((await getJson(server, '/api/vms?page=1&pageSize=5', other.accessToken)).status).toBe(200);
  });
});
