// The global policy and per-machine overrides: versions, the stale-version refusal, the maintenance
// list, the audit of changes, and what viewing sessions may carry.
import { describe, expect, it } from 'vitest';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { findVmByCode } from '../workstations/store.ts';
import { latestAudit } from '../audit/store.ts';
import { capabilitiesFor } from '../viewing/store.ts';
import { DEFAULT_TOGGLES } from './store.ts';

const { server, tokens } = useTestServer({}, ['super', 'monitor']);

async function put(path: string, token: string, body: unknown): Promise<{ status: number; body: Json }> {
  const res = await fetch(`${server.url}${path}`, {
    method: 'PUT',
    headers: { authorization: `Bearer ${token}`, 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: res.status, body: await res.json() };
}

const vmId = (code: string): string => findVmByCode(server.ctx.db, code)!.id;
const lastChange = (): Json =>
  latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'ConfigurationChanged')?.metadata;

describe('monitoring policies', () => {
  it('the global policy starts at version 0 and each save raises it, audited with what changed', async () => {
    const first = (await getJson(server, '/api/monitoring-policies/global', tokens.super)).body;
    expect(first).toMatchObject({ version: 0, toggles: DEFAULT_TOGGLES });
    expect(first.updatedUtc).toBeUndefined();

    const saved = await put('/api/monitoring-policies/global', tokens.super, {
      ...first.toggles,
      aiDailyReport: false,
    });
    expect(saved.status).toBe(200);
    expect(saved.body).toMatchObject({ version: 1, toggles: { aiDailyReport: false } });
    expect(typeof saved.body.updatedUtc).toBe('string');
    expect(lastChange()).toMatchObject({
      scope: 'Global',
      version: 1,
      changed: { aiDailyReport: { from: true, to: false } },
    });
    const again = await put('/api/monitoring-policies/global', tokens.super, saved.body.toggles);
    expect(again.body.version).toBe(2);
    expect(lastChange().changed).toEqual({});
  });

  it('refuses a partial or malformed body, and a Read-Only Monitor', async () => {
    const { audio: _dropped, ...partial } = DEFAULT_TOGGLES;
    const cases: [string, unknown, number][] = [
      ['missing key', partial, 400],
      ['not a boolean', { ...DEFAULT_TOGGLES, audio: 'yes' }, 400],
      ['unknown key', { ...DEFAULT_TOGGLES, webcam: true }, 400],
      ['array', [], 400],
    ];
    for (const [what, body, status] of cases)
      expect((await put('/api/monitoring-policies/global', tokens.super, body)).status, what).toBe(status);
    expect((await put('/api/monitoring-policies/global', tokens.monitor, DEFAULT_TOGGLES)).status).toBe(403);
  });

  it('an override is created with the version of the record read, then needs the version last read (409 when stale)', async () => {
    const id = vmId('VM-0008');
    const url = `/api/monitoring-policies/vm/${id}`;
    const following = (await getJson(server, `${url}/effective`, tokens.super)).body;
    expect(following.virtualMachineId).toBeNull();
    expect(following.version).toBeGreaterThan(0);
    // The record read is the global one: 0 (no record of its own) is as stale as an older global version.
    expect((await put(url, tokens.super, { ...following.toggles, version: 0 })).status).toBe(409);
    const global = (await getJson(server, '/api/monitoring-policies/global', tokens.super)).body;
    await put('/api/monitoring-policies/global', tokens.super, {
      ...global.toggles,
      aiDailyReport: !global.toggles.aiDailyReport,
    });
    const stale = await put(url, tokens.super, { ...following.toggles, version: following.version });
    expect(stale.status).toBe(409);
    expect(stale.body.code).toBe('stale_version');
    const reread = (await getJson(server, `${url}/effective`, tokens.super)).body;
    expect(reread.version).toBe(following.version + 1);

    const created = await put(url, tokens.super, {
      ...reread.toggles,
      remoteControl: true,
      version: reread.version,
    });
    expect(created.status).toBe(200);
    expect(created.body).toMatchObject({
      virtualMachineId: id,
      version: 1,
      toggles: { remoteControl: true },
    });
    expect(lastChange()).toMatchObject({
      scope: 'Vm',
      override: 'Created',
      changed: { remoteControl: { from: false, to: true } },
    });

    const again = await put(url, tokens.super, { ...created.body.toggles, version: reread.version });
    expect(again.status).toBe(409);
    expect(again.body.code).toBe('stale_version');
    const updated = await put(url, tokens.super, { ...created.body.toggles, audio: true, version: 1 });
    expect(updated.body).toMatchObject({ version: 2, toggles: { audio: true } });
    expect((await getJson(server, `${url}/effective`, tokens.super)).body.version).toBe(2);

    expect((await getJson(server, '/api/monitoring-policies/vm/nope/effective', tokens.super)).status).toBe(
      404,
    );
  });

  it('the maintenance list follows the policy in force on each machine', async () => {
    const list = async (): Promise<string[]> =>
      ((await getJson(server, '/api/monitoring-policies/maintenance', tokens.super)).body as Json[]).map(
        (e) => e.virtualMachineId,
      );
    expect(await list()).toEqual([vmId('VM-0003')]);
    const global = (await getJson(server, '/api/monitoring-policies/global', tokens.super)).body;
    await put('/api/monitoring-policies/global', tokens.super, { ...global.toggles, maintenanceMode: true });
    const all = await list();
    // Every machine following the global policy joins; one with its own policy (maintenance off) does not.
    expect(all).toContain(vmId('VM-0012'));
    expect(all).not.toContain(vmId('VM-0001'));
    await put('/api/monitoring-policies/global', tokens.super, { ...global.toggles, maintenanceMode: false });
    expect(await list()).toEqual([vmId('VM-0003')]);
  });

  it('viewing capabilities read the policy in force: remote control off gives none', async () => {
    const id = vmId('VM-0001');
    expect(capabilitiesFor(server.ctx.db, id).remoteControlPermitted).toBe(true);
    const own = (await getJson(server, `/api/monitoring-policies/vm/${id}/effective`, tokens.super)).body;
    await put(`/api/monitoring-policies/vm/${id}`, tokens.super, {
      ...own.toggles,
      remoteControl: false,
      version: own.version,
    });
    expect(capabilitiesFor(server.ctx.db, id)).toMatchObject({
      remoteControlPermitted: false,
      audioPermitted: true,
    });
  });

  it('lists the assignable employees by display name', async () => {
    const res = await getJson(server, '/api/tolvane/policies/assignable-employees', tokens.super);
    expect(res.status).toBe(200);
    const names = (res.body as Json[]).map((e) => e.displayName);
    expect(names.length).toBeGreaterThan(0);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b, undefined, { sensitivity: 'base' })));
    expect(Object.keys(res.body[0]).sort()).toEqual(['displayName', 'id']);
  });
});
