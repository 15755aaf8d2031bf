// The reads behind the console's attention polls: lockouts, maintenance, pending installs, posture, filter status.
import { describe, expect, it } from 'vitest';
import { useTestServer } from '../testing/server.ts';
import { getAdmin } from '../admin/store.ts';
import { canViewVm } from '../workstations/store.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin', 'adminNoRecordings']);

async function get(
  url: string,
  who: keyof typeof tokens = 'super',
): Promise<{ status: number; body: unknown }> {
  const res = await server.app.inject({
    method: 'GET',
    url,
    headers: { authorization: `Bearer ${tokens[who]}` },
  });
  return { status: res.statusCode, body: res.json() };
}

describe('attention reads', () => {
  it('refuses callers without a token', async () => {
    for (const url of [
      '/api/security-violations?cleared=false',
      '/api/security/posture',
      '/api/monitoring-policies/maintenance',
      '/api/install-requests/pending',
      '/api/tolvane/status',
    ]) {
      const res = await server.app.inject({ method: 'GET', url });
      expect(res.statusCode, url).toBe(401);
    }
  });

  it('lists outstanding violations, two of them holding a lockout', async () => {
    const open = (await get('/api/security-violations?cleared=false')).body as Record<string, unknown>[];
    const all = (await get('/api/security-violations')).body as Record<string, unknown>[];
    const cleared = (await get('/api/security-violations?cleared=true')).body as Record<string, unknown>[];
    expect(open.every((v) => v.clearedUtc === null)).toBe(true);
    expect(cleared.every((v) => typeof v.clearedUtc === 'string')).toBe(true);
    expect(open.length + cleared.length).toBe(all.length);
    expect(open.filter((v) => v.lockoutInEffect === true)).toHaveLength(2);
    expect(open[0]).toMatchObject({ virtualMachineId: expect.any(String), employeeName: expect.any(String) });
    expect((await get('/api/security-violations?cleared=maybe')).status).toBe(400);
  });

  it('shows an administrator only the machines they may see', async () => {
    const ctx = server.ctx;
    for (const [key, id] of [
      ['admin', 'adm-admin'],
      ['adminNoRecordings', 'adm-admin-no-recordings'],
    ] as const) {
      const admin = getAdmin(ctx.db, id)!;
      const lists = [
        (await get('/api/security-violations', key)).body,
        (await get('/api/monitoring-policies/maintenance', key)).body,
        (await get('/api/install-requests/pending', key)).body,
      ] as { virtualMachineId: string }[][];
      for (const entry of lists.flat()) expect(canViewVm(ctx.db, admin, entry.virtualMachineId)).toBe(true);
    }
    const superAll = (await get('/api/security-violations')).body as unknown[];
    const narrowAll = (await get('/api/security-violations', 'adminNoRecordings')).body as unknown[];
    expect(narrowAll.length).toBeLessThan(superAll.length);
  });

  it('names maintenance machines and pending installs with the employee', async () => {
    const maintenance = (await get('/api/monitoring-policies/maintenance')).body as Record<string, unknown>[];
    expect(maintenance).toHaveLength(1);
    expect(maintenance[0]).toEqual({
      virtualMachineId: expect.any(String),
      employeeName: expect.any(String),
    });

    const pending = (await get('/api/install-requests/pending')).body as Record<string, unknown>[];
    expect(pending.map((p) => p.processName)).toEqual([
      'VSCodeUserSetup-x64.exe',
      'Postman-win64-Setup.exe',
      'zoom_installer.exe',
    ]);
    expect(pending[0]).toMatchObject({
      virtualMachineId: expect.any(String),
      employeeName: expect.any(String),
    });
  });

  it('reports the posture counts and the filter status', async () => {
    const posture = (await get('/api/security/posture')).body as {
      enforcedCount: number;
      totalCount: number;
      controls: { state: string }[];
    };
    expect(posture.totalCount).toBe(posture.controls.length);
    expect(posture.enforcedCount).toBe(posture.controls.filter((c) => c.state === 'Enforced').length);
    expect(posture.enforcedCount).toBeLessThan(posture.totalCount);
    expect((await get('/api/tolvane/status')).body).toEqual({ enabled: true });
  });
});
