import { describe, expect, it } from 'vitest';
import { useTestServer } from '../testing/server.ts';
import { getAdmin } from '../admin/store.ts';
import { canViewVm, allVms } from '../workstations/store.ts';
import { categoriser, type CategoryRule, type SampleRow } from './store.ts';

const { server, tokens } = useTestServer({}, ['super', 'adminNoRecordings']);

async function get(
  url: string,
  who: keyof typeof tokens = 'super',
): Promise<{ status: number; body: unknown; type: string; raw: Buffer }> {
  const res = await server.app.inject({
    method: 'GET',
    url,
    headers: { authorization: `Bearer ${tokens[who]}` },
  });
  const type = String(res.headers['content-type'] ?? '');
  return {
    status: res.statusCode,
    body: type.includes('json') ? res.json() : null,
    type,
    raw: res.rawPayload,
  };
}

const sample = (over: Partial<SampleRow>): SampleRow => ({
  id: 's',
  vm_id: 'vm',
  captured_utc: '2026-03-02T10:00:00Z',
  application_name: 'chrome',
  url: null,
  window_title: null,
  task_label: null,
  duration_seconds: 60,
  screenshot_ref: null,
  ...over,
});

describe('categoriser', () => {
  const rule = (
    field: CategoryRule['field'],
    pattern: string,
    category: CategoryRule['category'],
    priority: number,
  ): CategoryRule => ({
    id: pattern,
    field,
    pattern,
    category,
    priority,
  });
  const categorise = categoriser([
    rule('Application', 'chrome', 'Neutral', 50),
    rule('Url', 'youtube', 'Unproductive', 10),
    rule('WindowTitle', 'pull request', 'Productive', 10),
    rule('WindowTitle', 'pull request #4', 'Unproductive', 10),
  ]);
  it.each<[string, Partial<SampleRow>, string]>([
    ['a lower priority number wins', { url: 'https://YouTube.com/x' }, 'Unproductive'],
    ['the field decides, ignoring case', { window_title: 'PULL REQUEST #12' }, 'Productive'],
    ['at equal priority the longer pattern wins', { window_title: 'Pull request #42' }, 'Unproductive'],
    ['the fallback rule applies', {}, 'Neutral'],
    ['no rule gives Unknown', { application_name: 'notepad' }, 'Unknown'],
  ])('%s', (_name, over, expected) => {
    expect(categorise(sample(over))).toBe(expected);
  });
});

describe('activity reads', () => {
  it('sums the last week into categories that add up to the total', async () => {
    const from = new Date(Date.now() - 7 * 86400_000).toISOString();
    const { status, body } = await get(
      `/api/activity/summary?fromUtc=${encodeURIComponent(from)}&toUtc=${encodeURIComponent(new Date().toISOString())}&topApplications=3`,
    );
    expect(status).toBe(200);
    const s = body as {
      totalSeconds: number;
      productiveSeconds: number;
      neutralSeconds: number;
      unproductiveSeconds: number;
      unknownSeconds: number;
      topApplications: { applicationName: string; totalSeconds: number }[];
    };
    expect(s.totalSeconds).toBeGreaterThan(0);
    expect(s.productiveSeconds).toBeGreaterThan(0);
    const parts = s.productiveSeconds + s.neutralSeconds + s.unproductiveSeconds + s.unknownSeconds;
    expect(Math.abs(parts - s.totalSeconds)).toBeLessThanOrEqual(2);
    expect(s.topApplications).toHaveLength(3);
    expect(s.topApplications[0]!.totalSeconds).toBeGreaterThanOrEqual(s.topApplications[1]!.totalSeconds);
  });

  it('pages one machine, newest first, filtered by category', async () => {
    const vm = allVms(server.ctx.db)[0]!;
    const first = (await get(`/api/activity?vmId=${vm.id}&page=1&pageSize=25`)).body as {
      items: { capturedUtc: string; category: string }[];
      totalCount: number;
    };
    expect(first.items).toHaveLength(25);
    expect(first.totalCount).toBeGreaterThan(25);
    const times = first.items.map((i) => i.capturedUtc);
    expect([...times].sort().reverse()).toEqual(times);

    const productive = (await get(`/api/activity?vmId=${vm.id}&category=Productive&pageSize=200`)).body as {
      items: { category: string }[];
      totalCount: number;
    };
    expect(productive.totalCount).toBeGreaterThan(0);
    expect(productive.items.every((i) => i.category === 'Productive')).toBe(true);
  });

  it.each([
    ['/api/activity', 400],
    ['/api/activity?vmId=nope', 404],
    ['/api/activity/summary?fromUtc=yesterday', 400],
    ['/api/activity/screenshots/..%2F..%2Fetc', 404],
    ['/api/activity/screenshots/shot-unknown', 404],
  ])('%s answers %s', async (url, status) => {
    expect((await get(url)).status).toBe(status);
  });

  it('refuses a bad category before anything else', async () => {
    const vm = allVms(server.ctx.db)[0]!;
    expect((await get(`/api/activity?vmId=${vm.id}&category=Fun`)).status).toBe(400);
  });

  it('serves a screenshot as a PNG only to administrators who may see the machine', async () => {
    const row = server.ctx.db
      .prepare('SELECT screenshot_ref, vm_id FROM activity_samples WHERE screenshot_ref IS NOT NULL')
      .all() as { screenshot_ref: string; vm_id: string }[];
    const narrow = getAdmin(server.ctx.db, 'adm-admin-no-recordings')!;
    const hidden = row.find((r) => !canViewVm(server.ctx.db, narrow, r.vm_id))!;
    const shot = await get(`/api/activity/screenshots/${hidden.screenshot_ref}`);
    expect(shot.status).toBe(200);
    expect(shot.type).toBe('image/png');
    expect(shot.raw.subarray(1, 4).toString('ascii')).toBe('PNG');
    expect(
      (await get(`/api/activity/screenshots/${hidden.screenshot_ref}`, 'adminNoRecordings')).status,
    ).toBe(404);
  });
});
