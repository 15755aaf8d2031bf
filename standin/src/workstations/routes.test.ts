import { describe, expect, it } from 'vitest';
import { ADMIN, getJson, postJson, signIn, useTestServer, type Json } from '../testing/server.ts';
import { MACHINES } from '../seed/estate.ts';

const { server, tokens } = useTestServer({ vmPageSizeCap: 10 }, ['super']);

describe('GET /api/vms', () => {
  it('pages with the cap applied and reported, in a stable order', async () => {
    const seen: string[] = [];
    for (const page of [1, 2, 3]) {
      const { status, body } = await getJson(server, `/api/vms?page=${page}&pageSize=200`, tokens.super);
      expect(status).toBe(200);
      expect(body.pageSize).toBe(10);
      expect(body.totalCount).toBe(MACHINES.length);
      seen.push(...body.items.map((v: Json) => v.id));
    }
    expect(seen).toHaveLength(MACHINES.length);
    expect(new Set(seen).size).toBe(MACHINES.length);
    const beyond = await getJson(server, '/api/vms?page=4&pageSize=10', tokens.super);
    expect(beyond.body.items).toEqual([]);
    const small = await getJson(server, '/api/vms?page=2&pageSize=5', tokens.super);
    expect(small.body.pageSize).toBe(5);
    expect(small.body.items.map((v: Json) => v.id)).toEqual(seen.slice(5, 10));
  });

  it('serves each page alike whether the page before it was asked or not, and follows a machine added', async () => {
    const names = async (page: number, size = 10): Promise<string[]> =>
      (await getJson(server, `/api/vms?page=${page}&pageSize=${size}`, tokens.super)).body.items.map(
        (v: Json) => v.name,
      );
    const whole = [...(await names(1)), ...(await names(2)), ...(await names(3))];
    expect(whole).toEqual([...whole].sort());
    expect(await names(3)).toEqual(whole.slice(20, 30));
    expect(await names(2)).toEqual(whole.slice(10, 20));
    expect(await names(3, 7)).toEqual(whole.slice(14, 21));
    expect(await names(2, 7)).toEqual(whole.slice(7, 14));

    const added = await postJson(
      `${server.url}/api/vms`,
      {
        name: 'AAA-First',
        employeeName: 'Rui Costa',
        department: 'QA',
        operatingSystem: 'Ubuntu 22.04 LTS',
        tailscaleAddress: '100.100.42.7',
        agentVersion: '2.4.1',
        displays: [],
      },
      { authorization: `Bearer ${tokens.super}` },
    );
    expect(added.status).toBe(201);
    try {
      expect(await names(2)).toEqual(['AAA-First', ...whole].slice(10, 20));
    } finally {
      const { id } = (await added.json()) as { id: string };
      await fetch(`${server.url}/api/vms/${id}`, {
        method: 'DELETE',
        headers: { authorization: `Bearer ${tokens.super}` },
      });
    }
    expect(await names(3)).toEqual(whole.slice(20, 30));
  });

  it.each(['page=0', 'page=abc', 'pageSize=-1', 'pageSize=1.5'])('refuses %s with 400', async (query) => {
    const { status, body } = await getJson(server, `/api/vms?${query}`, tokens.super);
    expect(status).toBe(400);
    expect(body.message).toEqual(expect.any(String));
  });

  it('sends the workstation record with absent values left out', async () => {
    const { body } = await getJson(server, '/api/vms?page=1&pageSize=100', tokens.super);
    const all: Json[] = [];
    for (let p = 1; p <= Math.ceil(body.totalCount / body.pageSize); p++) {
      all.push(...(await getJson(server, `/api/vms?page=${p}&pageSize=100`, tokens.super)).body.items);
    }
    const online = all.find((v) => v.employeeName === 'Jane Doe');
    expect(online).toMatchObject({
      vmCode: 'VM-0001',
      department: 'Engineering',
      status: 'Online',
      enrollmentState: 'Enrolled',
      cpuPercent: expect.any(Number),
      memoryPercent: expect.any(Number),
      lastSeenUtc: expect.any(String),
      sourceResolution: '1920x1080',
    });
    expect(online.displays).toHaveLength(2);
    const neverSeen = all.find((v) => v.employeeName === 'Aiden Murphy');
    expect(neverSeen).not.toHaveProperty('lastSeenUtc');
    expect(neverSeen).not.toHaveProperty('cpuPercent');
    expect(new Set(all.map((v) => v.status))).toEqual(
      new Set(['Online', 'Connecting', 'Reconnecting', 'AgentStopped', 'UpdateRequired', 'Error', 'Offline']),
    );
  });

  it('shows an administrator only the machines granted by department', async () => {
    const { accessToken } = await signIn(server, ADMIN.adminNoRecordings);
    const { body } = await getJson(server, '/api/vms?page=1&pageSize=10', accessToken);
    const expected = MACHINES.filter((m) => m.department === 'Finance' || m.department === 'Sales').length;
    expect(body.totalCount).toBe(expected);
    expect(new Set(body.items.map((v: Json) => v.department))).toEqual(new Set(['Finance', 'Sales']));
  });

  it('answers 401 without a token and honours a planted failure', async () => {
    expect((await fetch(`${server.url}/api/vms`)).status).toBe(401);
    await postJson(`${server.url}/__sim/fail`, {
      method: 'GET',
      path: '/api/vms',
      status: 503,
      message: 'Down for a moment.',
      code: 'maintenance',
      times: 2,
    });
    for (let i = 0; i < 2; i++) {
      const res = await getJson(server, '/api/vms', tokens.super);
      expect(res).toEqual({
        status: 503,
        body: { message: 'Down for a moment.', error: 'Service Unavailable', code: 'maintenance' },
      });
    }
    expect((await getJson(server, '/api/vms', tokens.super)).status).toBe(200);
  });
});

describe('GET /api/breaks/summary', () => {
  const summary = async (token = tokens.super): Promise<Json[]> => {
    const from = new Date(Date.now() - 24 * 3600_000).toISOString();
    const res = await getJson(
      server,
      `/api/breaks/summary?fromUtc=${encodeURIComponent(from)}&toUtc=${encodeURIComponent(new Date().toISOString())}`,
      token,
    );
    expect(res.status).toBe(200);
    return res.body;
  };

  it('gives one summary per visible machine with the running and overstaying breaks', async () => {
    const rows = await summary();
    expect(rows).toHaveLength(MACHINES.length);
    const running = rows.filter((r) => r.onBreak);
    expect(running).toHaveLength(2);
    expect(running.filter((r) => r.activeBreakIsOverstay)).toHaveLength(1);
    for (const r of running)
      expect(r).toMatchObject({ activeBreakStartedUtc: expect.any(String), activeBreakPlannedSeconds: 900 });
    const withBreaks = rows.filter((r) => r.breakCount > 0);
    expect(withBreaks.length).toBeGreaterThan(0);
    expect(withBreaks.every((r) => r.totalBreakSeconds > 0)).toBe(true);
  });

  it('keeps the summary true to breaks that start and end', async () => {
    const vmId = (await summary()).find((r) => !r.onBreak && r.breakCount === 0)!.virtualMachineId;
    const started = await postJson(`${server.url}/__sim/breaks`, {
      vmId,
      kind: 'Started',
      plannedDurationSeconds: 600,
    });
    expect(await started.json()).toMatchObject({
      kind: 'Started',
      virtualMachineId: vmId,
      plannedDurationSeconds: 600,
      elapsedSeconds: 0,
    });
    expect((await summary()).find((r) => r.virtualMachineId === vmId)).toMatchObject({
      onBreak: true,
      breakCount: 1,
      activeBreakIsOverstay: false,
    });
    expect((await postJson(`${server.url}/__sim/breaks`, { vmId, kind: 'Started' })).status).toBe(409);
    await postJson(`${server.url}/__sim/breaks`, { vmId, kind: 'Overstay' });
    const over = (await summary()).find((r) => r.virtualMachineId === vmId);
    expect(over).toMatchObject({ onBreak: true, activeBreakIsOverstay: true });
    expect(over.totalBreakSeconds).toBeGreaterThan(600);
    await postJson(`${server.url}/__sim/breaks`, { vmId, kind: 'Ended' });
    expect((await summary()).find((r) => r.virtualMachineId === vmId)).toMatchObject({
      onBreak: false,
      breakCount: 1,
      activeBreakStartedUtc: null,
    });
  });

  it('refuses a window that ends before it starts', async () => {
    const res = await getJson(
      server,
      '/api/breaks/summary?fromUtc=2025-01-02T00:00:00Z&toUtc=2025-01-01T00:00:00Z',
      tokens.super,
    );
    expect(res.status).toBe(400);
  });
});
