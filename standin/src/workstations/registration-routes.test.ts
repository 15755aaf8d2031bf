import { describe, expect, it } from 'vitest';
import { getJson, json, postJson, useTestServer, type Json } from '../testing/server.ts';
import { latestAudit } from '../audit/store.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin', 'monitor']);

const body = {
  name: 'QA-WorkStation-42',
  employeeName: 'Rui Costa',
  department: 'QA',
  operatingSystem: 'Ubuntu 22.04 LTS',
  tailscaleAddress: '100.100.42.',
  agentVersion: '2.4.1',
  displays: [],
};

const register = (token: string, payload: unknown = body) =>
  postJson(`${server.url}/api/vms`, payload, { authorization: `Bearer ${token}` });
const remove = (token: string, id: string) =>
  fetch(`${server.url}/api/vms/${id}`, { method: 'DELETE', headers: { authorization: `Bearer ${token}` } });

async function allVms(token: string): Promise<Json[]> {
  return (await getJson(server, '/api/vms?page=1&pageSize=100', token)).body.items;
}

describe('POST and DELETE /api/vms', () => {
  it('registers a machine that then lists as Connecting, and deletes it, auditing both', async () => {
    const res = await register(tokens.super!);
    expect(res.status).toBe(201);
    const created: Json = await json(res);
    expect(created).toMatchObject({
      name: 'QA-WorkStation-42',
      status: 'Connecting',
      tailscaleAddress: '100.100.42.0',
    });
    expect((await allVms(tokens.super!)).map((v) => v.id)).toContain(created.id);

    expect((await register(tokens.super!)).status).toBe(409);

    const deleted = await remove(tokens.super!, created.id);
    expect(deleted.status).toBe(204);
    expect((await allVms(tokens.super!)).map((v) => v.id)).not.toContain(created.id);
    expect((await remove(tokens.super!, created.id)).status).toBe(404);

    const trail = latestAudit(server.ctx.db, 10).filter((e) => e.vmId === created.id);
    expect(trail.map((e) => e.metadata.action)).toEqual(['VmDeleted', 'VmRegistered']);
    expect(trail.every((e) => e.actorId === 'adm-super')).toBe(true);
  });

  it.each([
    [{ ...body, tailscaleAddress: '100.128.0.1' }, 400],
    [{ ...body, name: '' }, 400],
    [[body], 400],
  ])('refuses a bad registration (%#)', async (payload, status) => {
    const res = await register(tokens.super!, payload);
    expect(res.status).toBe(status);
    expect((await json(res)).message).toEqual(expect.any(String));
  });

  it('checks who may register and delete', async () => {
    expect(
      (await register(tokens.monitor!, { ...body, name: 'M-1', tailscaleAddress: '100.64.200.1' })).status,
    ).toBe(403);
    // The Virtual Machines section is a Super Administrator's, whatever tab level an Administrator holds.
    const byAdmin = await register(tokens.admin!, { ...body, name: 'A-1', tailscaleAddress: '100.64.200.2' });
    expect(byAdmin.status).toBe(403);
    const bySuper = await register(tokens.super!, { ...body, name: 'A-1', tailscaleAddress: '100.64.200.2' });
    expect(bySuper.status).toBe(201);
    const { id } = await json(bySuper);
    expect((await remove(tokens.admin!, id)).status).toBe(403);
    expect((await fetch(`${server.url}/api/vms/${id}`, { method: 'DELETE' })).status).toBe(401);
    expect((await remove(tokens.super!, id)).status).toBe(204);
  });

  it('refuses to delete a machine that an employee account is attached to', async () => {
    const attached = server.ctx.db
      .prepare(
        'SELECT virtual_machine_id AS id FROM employee_accounts WHERE virtual_machine_id IS NOT NULL LIMIT 1',
      )
      .get() as { id: string } | undefined;
    expect(attached).toBeDefined();
    const res = await remove(tokens.super!, attached!.id);
    expect(res.status).toBe(409);
    expect((await allVms(tokens.super!)).map((v) => v.id)).toContain(attached!.id);
  });
});
