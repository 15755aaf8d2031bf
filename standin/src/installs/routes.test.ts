// Install requests held for approval, the decisions on them, and each machine's inventory and changes.
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { allVms, findVmByCode } from '../workstations/store.ts';
import { INSTALLERS } from './catalog.ts';
import { simulateSoftwareChange } from './events.ts';

const { server, tokens, send } = useTestServer({}, ['super', 'admin', 'monitor']);

const vmId = (code: string): string => findVmByCode(server.ctx.db, code)!.id;
const waiting = async (id: string): Promise<Json[]> =>
  (await getJson(server, `/api/vms/${id}/install-requests?status=Pending`, tokens.super)).body;
const software = async (id: string): Promise<Json[]> =>
  (await getJson(server, `/api/vms/${id}/software`, tokens.super)).body;

async function hold(code: string, processName: string, snapshot = true): Promise<string> {
  const res = await send('POST', '/__sim/install-requests', null, {
    vmId: vmId(code),
    processName,
    snapshot,
  });
  expect(res.status).toBe(200);
  return res.body.id;
}

describe('install requests', () => {
  it('lists a machine’s waiting requests with what the agent saw, and serves their snapshots', async () => {
    const withShot = await hold('VM-0005', 'FigmaSetup.exe');
    const withoutShot = await hold('VM-0005', 'SpotifySetup.exe', false);
    const list = await waiting(vmId('VM-0005'));
    const figma = list.find((r) => r.id === withShot);
    expect(figma).toMatchObject({
      processName: 'FigmaSetup.exe',
      publisher: 'Figma, Inc.',
      employeeName: expect.any(String),
      windowsUser: expect.any(String),
      filePath: expect.stringMatching(/\\Downloads\\FigmaSetup\.exe$/),
    });
    expect(Date.parse(figma.createdUtc)).not.toBeNaN();
    expect(list.find((r) => r.id === withoutShot)).not.toHaveProperty('screenshotRef');

    const shot = await fetch(`${server.url}/api/activity/screenshots/${figma.screenshotRef}`, {
      headers: { authorization: `Bearer ${tokens.super}` },
    });
    expect(shot.status).toBe(200);
    expect(shot.headers.get('content-type')).toBe('image/png');
  });

  it('approving clears the request everywhere, installs the app and is audited; a second decision conflicts', async () => {
    const vm = vmId('VM-0006');
    const present = new Set((await software(vm)).filter((a) => a.removedUtc === null).map((a) => a.name));
    const installer = INSTALLERS.find((i) => !present.has(i.app.name))!;
    const id = await hold('VM-0006', installer.processName);
    const pendingEverywhere = async (): Promise<boolean> =>
      (await getJson(server, '/api/install-requests/pending', tokens.super)).body.some(
        (e: Json) => e.virtualMachineId === vm && e.processName === installer.processName,
      );
    expect(await pendingEverywhere()).toBe(true);

    expect((await send('POST', `/api/install-requests/${id}/approve`, tokens.admin)).status).toBe(200);
    expect((await waiting(vm)).map((r) => r.id)).not.toContain(id);
    expect(await pendingEverywhere()).toBe(false);
    const added = (await software(vm)).find((a) => a.name === installer.app.name);
    expect(added).toMatchObject({
      fromBaseline: false,
      removedUtc: null,
      publisher: installer.app.publisher,
    });
    expect(Date.now() - Date.parse(added.firstSeenUtc)).toBeLessThan(60_000);
    const daily = (await getJson(server, `/api/vms/${vm}/software/daily`, tokens.super)).body;
    expect(daily.installed.map((a: Json) => a.name)).toContain(installer.app.name);
    expect(
      latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'SoftwareInstallApproved'),
    ).toMatchObject({
      vmId: vm,
      actorId: 'adm-admin',
      metadata: { installRequestId: id },
    });

    expect((await send('POST', `/api/install-requests/${id}/deny`, tokens.super)).status).toBe(409);
  });

  it('denying leaves the inventory alone; read-only monitors may look but not decide', async () => {
    const seen = (await getJson(server, '/api/vms?page=1&pageSize=200', tokens.monitor)).body.items[0];
    const id = await hold(seen.vmCode, 'winrar-x64-701.exe');
    const vm = seen.id as string;
    const before = (await software(vm)).filter(
      (a) => a.name.startsWith('WinRAR') && a.removedUtc === null,
    ).length;
    expect((await send('POST', `/api/install-requests/${id}/approve`, tokens.monitor)).status).toBe(403);
    const monitorSees = await getJson(
      server,
      `/api/vms/${vm}/install-requests?status=Pending`,
      tokens.monitor,
    );
    expect(monitorSees.body.map((r: Json) => r.id)).toContain(id);

    expect((await send('POST', `/api/install-requests/${id}/deny`, tokens.super)).status).toBe(200);
    expect((await waiting(vm)).map((r) => r.id)).not.toContain(id);
    expect(
      (await software(vm)).filter((a) => a.name.startsWith('WinRAR') && a.removedUtc === null),
    ).toHaveLength(before);
    expect(latestAudit(server.ctx.db, 5).some((e) => e.eventType === 'SoftwareInstallDenied')).toBe(true);
  });

  it.each([
    ['POST', '/api/install-requests/no-such-request/approve', 404],
    ['GET', '/api/vms/no-such-vm/install-requests?status=Pending', 404],
    ['GET', '/api/vms/{vm}/install-requests?status=Maybe', 400],
    ['GET', '/api/vms/no-such-vm/software', 404],
  ])('%s %s answers %s', async (method, path, status) => {
    expect((await send(method, path.replace('{vm}', vmId('VM-0001')), tokens.super)).status).toBe(status);
  });
});

describe('inventory', () => {
  it('keeps removed applications with their removal time, and the day’s changes name them', async () => {
    const vm = allVms(server.ctx.db)[0]!.id; // every other machine, from the first, lost an application today
    const apps = await software(vm);
    const removed = apps.filter((a) => a.removedUtc !== null);
    expect(removed.length).toBeGreaterThan(0);
    expect(apps.some((a) => a.fromBaseline === true)).toBe(true);
    const daily = (await getJson(server, `/api/vms/${vm}/software/daily`, tokens.super)).body;
    expect(daily.date).toBe(server.ctx.sim.clock.now().toISOString().slice(0, 10));
    expect(daily.removed.map((a: Json) => a.name)).toEqual(
      expect.arrayContaining(removed.map((a) => a.name)),
    );
  });

  it('the simulation holds a new install for approval, or reports a removal', async () => {
    const ctx = server.ctx;
    const before = (await getJson(server, '/api/install-requests/pending', tokens.super)).body.length;
    // 0 picks the first online machine and a new install of the first candidate.
    simulateSoftwareChange(ctx, () => 0, ctx.sim.clock.now());
    expect((await getJson(server, '/api/install-requests/pending', tokens.super)).body.length).toBe(
      before + 1,
    );

    const removedBefore = ctx.db
      .prepare('SELECT count(*) AS n FROM software_apps WHERE removed_utc IS NOT NULL')
      .get() as { n: number };
    simulateSoftwareChange(ctx, () => 0.9, ctx.sim.clock.now());
    const removedAfter = ctx.db
      .prepare('SELECT count(*) AS n FROM software_apps WHERE removed_utc IS NOT NULL')
      .get() as { n: number };
    expect(removedAfter.n).toBe(removedBefore.n + 1);
  });
});
