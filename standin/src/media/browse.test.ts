import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { sampleByShot } from '../activity/store.ts';
import { postJson, useTestServer, type Json } from '../testing/server.ts';
import { mediaByKey } from './store.ts';

const { server, tokens } = useTestServer({}, ['admin', 'monitor']);

async function call(
  path: string,
  who: keyof typeof tokens = 'admin',
  init: { method?: string; body?: unknown; headers?: Record<string, string> } = {},
): Promise<{ status: number; body: Json; bytes: Buffer; headers: Headers }> {
  const res = await fetch(`${server.url}${path}`, {
    method: init.method ?? (init.body === undefined ? 'GET' : 'POST'),
    headers: {
      authorization: `Bearer ${tokens[who]}`,
      ...(init.body === undefined ? {} : { 'content-type': 'application/json' }),
      ...init.headers,
    },
    body: init.body === undefined ? undefined : JSON.stringify(init.body),
  });
  const bytes = Buffer.from(await res.arrayBuffer());
  const type = res.headers.get('content-type') ?? '';
  return {
    status: res.status,
    body: type.includes('json') ? JSON.parse(bytes.toString()) : null,
    bytes,
    headers: res.headers,
  };
}

/** A machine both administrators see, with recordings and screenshots. */
async function someVm(): Promise<string> {
  return (await call('/api/media-archive/pending?kind=Recording', 'monitor')).body.items[0].virtualMachineId;
}

const upload = (vmId: string, kind: string, count = 1) =>
  postJson(`${server.url}/__sim/media/uploads`, { vmId, kind, count });

describe('recordings', () => {
  it('pages newest first, serves byte ranges for seeking, and deletes one with its audit event', async () => {
    const vmId = await someVm();
    const first = (await call(`/api/vms/${vmId}/recordings/page?page=1&pageSize=5`)).body;
    expect(first.totalCount).toBeGreaterThan(5);
    expect(first.items).toHaveLength(5);
    const starts = first.items.map((r: Json) => r.startedUtc);
    expect([...starts].sort().reverse()).toEqual(starts);

    const rec = first.items[0];
    const whole = await call(`/api/recordings/${rec.id}/content`);
    expect(whole.headers.get('accept-ranges')).toBe('bytes');
    expect(whole.bytes.length).toBe(rec.sizeBytes);
    const cases: [string, number, string | null][] = [
      ['bytes=0-99', 206, `bytes 0-99/${rec.sizeBytes}`],
      ['bytes=100-', 206, `bytes 100-${rec.sizeBytes - 1}/${rec.sizeBytes}`],
      ['bytes=-10', 206, `bytes ${rec.sizeBytes - 10}-${rec.sizeBytes - 1}/${rec.sizeBytes}`],
      [`bytes=${rec.sizeBytes}-`, 416, `bytes */${rec.sizeBytes}`],
    ];
    for (const [range, status, contentRange] of cases) {
      const part = await call(`/api/recordings/${rec.id}/content`, 'admin', { headers: { range } });
      expect([range, part.status]).toEqual([range, status]);
      expect(part.headers.get('content-range')).toBe(contentRange);
      if (status === 206) {
        const [a, b] = contentRange!.slice(6).split('/')[0]!.split('-').map(Number);
        expect(part.bytes.equals(whole.bytes.subarray(a, b! + 1))).toBe(true);
      }
    }

    expect((await call(`/api/recordings/${rec.id}`, 'monitor', { method: 'DELETE' })).status).toBe(403);
    expect((await call(`/api/recordings/${rec.id}`, 'admin', { method: 'DELETE' })).status).toBe(204);
    expect(mediaByKey(server.ctx.db, rec.id)).toBeUndefined();
    expect((await call(`/api/recordings/${rec.id}/content`)).status).toBe(404);
    const event = latestAudit(server.ctx.db, 3).find((e) => e.eventType === 'RecordingDeleted');
    expect(event?.vmId).toBe(vmId);
  });
});

describe('bulk deletion protocol', () => {
  it('previews, then refuses with SelectionChanged when something left the selection, and excludes later uploads', async () => {
    const vmId = await someVm();
    const page = (await call(`/api/vms/${vmId}/recordings/page?page=1&pageSize=100`)).body;
    const ids = page.items.slice(0, 3).map((r: Json) => r.id);
    const selection = { vmId, scope: '3 selected', ids };

    expect((await call('/api/recordings/delete-preview', 'monitor', { body: selection })).status).toBe(403);
    const preview = (await call('/api/recordings/delete-preview', 'admin', { body: selection })).body;
    expect(preview.count).toBe(3);
    expect(preview.bytes).toBe(page.items.slice(0, 3).reduce((s: number, r: Json) => s + r.sizeBytes, 0));

    // Someone else deletes one of them meanwhile.
    await call(`/api/recordings/${ids[0]}`, 'admin', { method: 'DELETE' });
    const stale = await call('/api/recordings/bulk-delete', 'admin', {
      body: { ...selection, asOfUtc: preview.asOfUtc, expectedCount: preview.count },
    });
    expect(stale.status).toBe(409);
    expect(stale.body).toMatchObject({ outcome: 'SelectionChanged', count: 2 });
    expect(stale.body.message).toBe('The selection changed. Review it and confirm again.');
    expect(mediaByKey(server.ctx.db, ids[1])).toBeDefined();

    // Everything of the machine, with an upload arriving after the preview: it is not part of it.
    const all = { vmId, scope: 'all recordings for someone' };
    const again = (await call('/api/recordings/delete-preview', 'admin', { body: all })).body;
    await new Promise((r) => setTimeout(r, 5));
    const late = (await (await upload(vmId, 'Recording')).json()) as Json;
    const done = await call('/api/recordings/bulk-delete', 'admin', {
      body: { ...all, asOfUtc: again.asOfUtc, expectedCount: again.count },
    });
    expect(done.status).toBe(200);
    expect(done.body).toMatchObject({ outcome: 'Deleted', count: again.count, bytes: again.bytes });
    const left = (await call(`/api/vms/${vmId}/recordings/page`)).body;
    expect(left.items.map((r: Json) => r.id)).toEqual([late.key]);
    expect(latestAudit(server.ctx.db, 3).map((e) => e.eventType)).toContain('RecordingsBulkDeleted');

    const bad = [
      { ...all, expectedCount: 1 },
      { ...all, asOfUtc: 'now', expectedCount: 1 },
      { scope: 'x', asOfUtc: again.asOfUtc, expectedCount: 0 },
    ];
    for (const body of bad)
      expect((await call('/api/recordings/bulk-delete', 'admin', { body })).status).toBe(400);
  });

  it('queues a deletion of more than 200 items as a job whose progress can be read until it completes', async () => {
    const vmId = await someVm();
    await upload(vmId, 'Recording', 230);
    const all = { vmId, scope: 'all recordings for someone' };
    const preview = (await call('/api/recordings/delete-preview', 'admin', { body: all })).body;
    expect(preview.count).toBeGreaterThan(200);
    const queued = await call('/api/recordings/bulk-delete', 'admin', {
      body: { ...all, asOfUtc: preview.asOfUtc, expectedCount: preview.count },
    });
    expect(queued.body).toMatchObject({ outcome: 'Queued', count: preview.count });
    const path = `/api/data-retention/jobs/${queued.body.jobId}`;
    const seen: Json[] = [];
    for (let i = 0; i < 200; i++) {
      const job = (await call(path)).body;
      seen.push(job);
      if (job.status === 'Completed' || job.status === 'Failed') break;
      await new Promise((r) => setTimeout(r, 100));
    }
    const last = seen[seen.length - 1];
    expect(last).toMatchObject({
      status: 'Completed',
      processedItems: preview.count,
      totalItems: preview.count,
      bytesFreed: preview.bytes,
      scopeLabel: 'all recordings for someone',
      error: null,
    });
    // It ran in steps, not at once.
    expect(seen.some((j) => j.processedItems > 0 && j.processedItems < preview.count)).toBe(true);
    expect((await call(`/api/vms/${vmId}/recordings/page`)).body.totalCount).toBe(0);
    const types = latestAudit(server.ctx.db, 6).map((e) => e.eventType);
    expect(types).toEqual(
      expect.arrayContaining(['DataDeletionJobQueued', 'DataDeletionJobCompleted', 'RecordingsBulkDeleted']),
    );
    expect((await call('/api/data-retention/jobs/no-such-job')).status).toBe(404);
  });
});

describe('screenshots', () => {
  it('counts days in the viewer offset, filters a range, and deleting one keeps its activity record', async () => {
    const vmId = (await call('/api/media-archive/pending?kind=Screenshot')).body.items[0].virtualMachineId;
    const utcDays = (await call(`/api/vms/${vmId}/screenshots/days?utcOffsetMinutes=0`)).body as Json[];
    const page = (await call(`/api/vms/${vmId}/screenshots/page?page=1&pageSize=200`)).body;
    expect(utcDays.reduce((s, d) => s + d.count, 0)).toBe(page.totalCount);
    const day = utcDays[0];
    expect(day.count).toBe(page.items.filter((s: Json) => s.capturedUtc.startsWith(day.date)).length);
    // Eleven hours east moves the late-evening captures into the next day.
    const east = (await call(`/api/vms/${vmId}/screenshots/days?utcOffsetMinutes=660`)).body as Json[];
    const shifted = page.items.filter((s: Json) =>
      new Date(Date.parse(s.capturedUtc) + 660 * 60_000).toISOString().startsWith(east[0].date),
    ).length;
    expect(east[0].count).toBe(shifted);
    expect((await call(`/api/vms/${vmId}/screenshots/days?utcOffsetMinutes=x`)).status).toBe(400);

    const fromUtc = `${day.date}T00:00:00.000Z`;
    const toUtc = new Date(Date.parse(fromUtc) + 86_400_000).toISOString();
    const ranged = (await call(`/api/vms/${vmId}/screenshots/page?fromUtc=${fromUtc}&toUtc=${toUtc}`)).body;
    expect(ranged.totalCount).toBe(day.count);
    expect(ranged.items[0]).toMatchObject({
      applicationName: expect.any(String),
      category: expect.any(String),
    });
    expect((await call(`/api/vms/${vmId}/screenshots/page?fromUtc=${fromUtc}`)).status).toBe(400);

    const shot = ranged.items[0];
    expect(
      (await call(`/api/vms/${vmId}/screenshots/${shot.id}`, 'admin', { method: 'DELETE' })).status,
    ).toBe(204);
    expect(sampleByShot(server.ctx.db, shot.screenshotRef)).toBeDefined();
    expect((await call(`/api/activity/screenshots/${shot.screenshotRef}`)).status).toBe(404);

    const range = { vmId, scope: 'the day', fromUtc, toUtc };
    const preview = (await call('/api/screenshots/delete-preview', 'admin', { body: range })).body;
    expect(preview.count).toBe(day.count - 1);
    const done = await call('/api/screenshots/bulk-delete', 'admin', {
      body: { ...range, asOfUtc: preview.asOfUtc, expectedCount: preview.count },
    });
    expect(done.body).toMatchObject({
      outcome: preview.count > 0 ? 'Deleted' : 'NothingToDelete',
      count: preview.count,
    });
    const after = (await call(`/api/vms/${vmId}/screenshots/days?utcOffsetMinutes=0`)).body as Json[];
    expect(after.find((d) => d.date === day.date)).toBeUndefined();
    // A deletion job of the test before may still be writing its own rows; a day that held only the
    // deleted screenshot leaves nothing for the bulk deletion, which then records nothing.
    const types = latestAudit(server.ctx.db, 10).map((e) => e.eventType);
    expect(types).toContain('ScreenshotDeleted');
    if (preview.count > 0) expect(types).toContain('ScreenshotsBulkDeleted');
  });

  it('pages through many screenshots with no row missed or repeated, within a range too', async () => {
    const vmId = (await call('/api/media-archive/pending?kind=Screenshot')).body.items[0].virtualMachineId;
    // Uploads in one go share capture times, so the order rests on the tie-break as well.
    await upload(vmId, 'Screenshot', 230);
    const read = async (query: string): Promise<{ ids: string[]; times: string[]; total: number }> => {
      const ids: string[] = [];
      const times: string[] = [];
      let total = 0;
      for (let n = 1; ; n++) {
        const page = (await call(`/api/vms/${vmId}/screenshots/page?page=${n}&pageSize=100${query}`)).body;
        total = page.totalCount;
        if (page.items.length === 0) break;
        ids.push(...page.items.map((s: Json) => s.id));
        times.push(...page.items.map((s: Json) => s.capturedUtc));
      }
      return { ids, times, total };
    };
    const all = await read('');
    expect(all.total).toBeGreaterThan(230);
    expect(all.ids).toHaveLength(all.total);
    expect(new Set(all.ids).size).toBe(all.total);
    expect([...all.times].sort().reverse()).toEqual(all.times);

    // A range that starts inside the list: the same rows in the same order, cut to the range.
    const fromUtc = all.times[150]!;
    const toUtc = new Date(Date.parse(all.times[0]!) + 1000).toISOString();
    const ranged = await read(`&fromUtc=${fromUtc}&toUtc=${toUtc}`);
    const expected = all.ids.filter((_, i) => all.times[i]! >= fromUtc);
    expect(ranged.total).toBe(expected.length);
    expect(ranged.ids).toEqual(expected);
  });
});
