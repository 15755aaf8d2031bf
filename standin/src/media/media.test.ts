import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { postJson, useTestServer, type Json } from '../testing/server.ts';
import { mediaByKey } from './store.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin', 'adminNoRecordings', 'monitor']);

async function call(
  path: string,
  who: keyof typeof tokens = 'super',
  init: { method?: string; body?: unknown } = {},
): Promise<{ status: number; body: Json; bytes: Buffer; type: string }> {
  const res = await fetch(`${server.url}${path}`, {
    method: init.method ?? (init.body === undefined ? 'GET' : 'POST'),
    headers: {
      authorization: `Bearer ${tokens[who]}`,
      ...(init.body === undefined ? {} : { 'content-type': 'application/json' }),
    },
    body: init.body === undefined ? undefined : JSON.stringify(init.body),
  });
  const bytes = Buffer.from(await res.arrayBuffer());
  const type = res.headers.get('content-type') ?? '';
  return {
    status: res.status,
    body: type.includes('json') ? JSON.parse(bytes.toString()) : null,
    bytes,
    type,
  };
}

async function allPending(kind: string, limit: number): Promise<Json[]> {
  const items: Json[] = [];
  let cursor = '';
  for (;;) {
    const page = await call(
      `/api/media-archive/pending?kind=${kind}&limit=${limit}${cursor ? `&cursor=${cursor}` : ''}`,
    );
    expect(page.status).toBe(200);
    expect(page.body.items.length).toBeLessThanOrEqual(limit);
    items.push(...page.body.items);
    cursor = page.body.nextCursor;
    if (!cursor) return items;
  }
}

const sha = (b: Buffer): string => createHash('sha256').update(b).digest('hex');

describe('pending list and downloads', () => {
  it('pages through every waiting item once, oldest first, and each download is the stored file', async () => {
    for (const kind of ['Recording', 'Screenshot']) {
      const small = await allPending(kind, 7);
      const large = await allPending(kind, 500);
      expect(small.length).toBeGreaterThan(7);
      expect(small.map((i) => i.key)).toEqual(large.map((i) => i.key));
      expect(new Set(small.map((i) => i.key)).size).toBe(small.length);
      const times = small.map((i) => i.capturedUtc as string);
      expect([...times].sort()).toEqual(times);
      expect(small.every((i) => i.kind === kind && i.employeeName && i.vmName)).toBe(true);

      const first = small[0];
      const file = await call(first.downloadPath);
      expect(file.status).toBe(200);
      expect(file.bytes.length).toBe(first.sizeBytes);
      expect(sha(file.bytes)).toBe(first.sha256);
      if (kind === 'Recording') {
        expect(file.type).toBe('video/webm');
        expect(file.bytes.readUInt32BE(0)).toBe(0x1a45dfa3);
      } else {
        expect(file.type).toBe('image/png');
        expect(file.bytes.subarray(1, 4).toString()).toBe('PNG');
      }
    }
  });

  it('gives every stored recording its own bytes, its segment size still matching the file', async () => {
    const recordings = await allPending('Recording', 500);
    expect(new Set(recordings.map((r) => r.sha256)).size).toBe(recordings.length);
    const bytes = (await call(recordings[3].downloadPath)).bytes;
    const headerSize = bytes[4]! & 0x7f; // the EBML header's one-byte size
    const segmentAt = 5 + headerSize;
    expect(bytes.readUInt32BE(segmentAt)).toBe(0x18538067);
    const size = Number(bytes.readBigUInt64BE(segmentAt + 4) & 0x00ffffffffffffffn);
    expect(segmentAt + 12 + size).toBe(bytes.length);
  });

  it('refuses a bad kind or cursor', async () => {
    expect((await call('/api/media-archive/pending?kind=Video')).status).toBe(400);
    expect((await call('/api/media-archive/pending?kind=Recording&cursor=nonsense')).status).toBe(400);
  });
});

describe('receipts, status and clearing', () => {
  it('accepts receipts that prove the bytes and refuses unknown keys, other kinds, sizes and digests', async () => {
    const [a, b, c] = await allPending('Recording', 500);
    const before = (await call('/api/media-archive/status')).body;
    const res = await call('/api/media-archive/receipts', 'super', {
      body: {
        deviceName: 'DESK-7',
        items: [
          { kind: 'Recording', key: a.key, sizeBytes: a.sizeBytes, sha256: a.sha256.toUpperCase() },
          { kind: 'Recording', key: 'no-such-key', sizeBytes: 1, sha256: a.sha256 },
          { kind: 'Screenshot', key: b.key, sizeBytes: b.sizeBytes, sha256: b.sha256 },
          { kind: 'Recording', key: b.key, sizeBytes: b.sizeBytes - 1, sha256: b.sha256 },
          // The right size with other bytes, or no digest at all, proves nothing.
          { kind: 'Recording', key: b.key, sizeBytes: b.sizeBytes, sha256: c.sha256 },
          { kind: 'Recording', key: c.key, sizeBytes: c.sizeBytes },
        ],
      },
    });
    expect(res.status).toBe(200);
    expect(res.body.accepted).toBe(1);
    expect(res.body.rejected).toEqual([
      'no-such-key: unknown key (it may have been deleted).',
      `${b.key}: is a recording, not a screenshot.`,
      `${b.key}: saved size ${b.sizeBytes - 1} bytes differs from the stored ${b.sizeBytes} bytes.`,
      `${b.key}: the saved file's digest differs from the stored file's; it stays on the server.`,
      "Receipt 6 is not valid: it needs kind, key, a whole sizeBytes and the file's sha256.",
    ]);
    expect(mediaByKey(server.ctx.db, b.key)!.saved_utc).toBeNull();
    expect(mediaByKey(server.ctx.db, c.key)!.saved_utc).toBeNull();
    const after = (await call('/api/media-archive/status')).body;
    expect(after.pendingRecordings).toBe(before.pendingRecordings - 1);
    expect(after.pendingRecordingBytes).toBe(before.pendingRecordingBytes - a.sizeBytes);
    expect(after.lastSavedDevice).toBe('DESK-7');
    expect(after.serverTotalBytes).toBeGreaterThan(after.serverFreeBytes);
    expect((await allPending('Recording', 500)).some((i) => i.key === a.key)).toBe(false);
    // Each accepted receipt is on the audit trail with the computer that saved it.
    const saved = latestAudit(server.ctx.db, 5).filter((e) => e.eventType === 'MediaSavedToComputer');
    expect(saved).toHaveLength(1);
    expect(saved[0]).toMatchObject({
      vmId: a.virtualMachineId,
      metadata: { deviceName: 'DESK-7', key: a.key },
    });
  });

  it("frees nothing on a read-only monitor's word: only the digest of the saved bytes counts", async () => {
    // An item the monitor can see, with the key and size its pending list gives.
    const item = (await call('/api/media-archive/pending?kind=Screenshot', 'monitor')).body.items[0];
    const forged = await call('/api/media-archive/receipts', 'monitor', {
      body: {
        deviceName: 'NOT-SAVED',
        items: [{ kind: item.kind, key: item.key, sizeBytes: item.sizeBytes }],
      },
    });
    expect(forged.body).toMatchObject({ accepted: 0, rejected: [expect.stringMatching(/sha256/)] });
    expect(mediaByKey(server.ctx.db, item.key)!.saved_utc).toBeNull();
  });

  it('clears only what was saved and captured until as-of, and only with a delete permission', async () => {
    const vmId = (await call('/api/media-archive/pending?kind=Screenshot', 'admin')).body.items[0]
      .virtualMachineId;
    const mine = [...(await allPending('Recording', 500)), ...(await allPending('Screenshot', 500))].filter(
      (i) => i.virtualMachineId === vmId,
    );
    mine.sort((x, y) => (x.capturedUtc < y.capturedUtc ? -1 : 1));
    const asOf = mine[mine.length - 2].capturedUtc;
    const saved = [mine[0], mine[mine.length - 1]]; // one before as-of, one after it
    await call('/api/media-archive/receipts', 'super', {
      body: {
        deviceName: 'DESK-7',
        items: saved.map((i) => ({ kind: i.kind, key: i.key, sizeBytes: i.sizeBytes, sha256: i.sha256 })),
      },
    });

    const other = (await call('/api/media-archive/pending?kind=Screenshot', 'adminNoRecordings')).body
      .items[0];
    const refused = await call(`/api/vms/${other.virtualMachineId}/media/clear`, 'adminNoRecordings', {
      body: { asOfUtc: asOf },
    });
    expect(refused.status).toBe(403);
    expect(
      (await call(`/api/vms/${vmId}/media/clear`, 'admin', { body: { asOfUtc: 'yesterday' } })).status,
    ).toBe(400);
    const res = await call(`/api/vms/${vmId}/media/clear`, 'admin', { body: { asOfUtc: asOf } });
    expect(res.status).toBe(200);
    const clearedKind = saved[0].kind === 'Recording' ? 'recordingsCleared' : 'screenshotsCleared';
    expect(res.body[clearedKind]).toBe(1);
    expect(res.body.recordingsCleared + res.body.screenshotsCleared).toBe(1);
    expect(res.body.recordingBytes + res.body.screenshotBytes).toBe(saved[0].sizeBytes);
    const notSaved = mine.filter((i) => i.capturedUtc <= asOf).length - 1;
    expect(res.body.recordingsNotSaved + res.body.screenshotFilesNotSaved).toBe(notSaved);
    expect(mediaByKey(server.ctx.db, saved[0].key)).toBeUndefined();
    expect(mediaByKey(server.ctx.db, saved[1].key)).toBeDefined();
    expect((await call(saved[0].downloadPath)).status).toBe(404);
    expect(
      latestAudit(server.ctx.db, 5).some((e) => e.vmId === vmId && /BulkDeleted$/.test(e.eventType)),
    ).toBe(true);
  });

  it('pauses intake above the waiting-bytes limit, and the agents stop uploading', async () => {
    const ctl = (path: string, body: unknown) => postJson(`${server.url}/__sim${path}`, body);
    await ctl('/media/space', { intakeLimitBytes: 1000 });
    expect((await call('/api/media-archive/status')).body.intakePaused).toBe(true);
    const count = () =>
      (server.ctx.db.prepare('SELECT COUNT(*) AS n FROM media_items').get() as { n: number }).n;
    const before = count();
    for (let i = 0; i < 20; i++) server.ctx.sim.tick();
    await new Promise((r) => setTimeout(r, 50));
    expect(count()).toBe(before);
    await ctl('/media/space', { intakeLimitBytes: 2 * 1024 ** 3 });
    expect((await call('/api/media-archive/status')).body.intakePaused).toBe(false);
  });
});

describe('retention', () => {
  it('asks for confirmation with the impact, then the sweep removes only saved media older than the period', async () => {
    const shots = await allPending('Screenshot', 500);
    const old = shots.filter((s) => Date.parse(s.capturedUtc) < Date.now() - 3 * 3_600_000).slice(0, 3);
    const unsavedOld = shots.find(
      (s) => Date.parse(s.capturedUtc) < Date.now() - 3 * 3_600_000 && !old.includes(s),
    );
    await call('/api/media-archive/receipts', 'super', {
      body: {
        deviceName: 'DESK-9',
        items: old.map((i) => ({ kind: i.kind, key: i.key, sizeBytes: i.sizeBytes, sha256: i.sha256 })),
      },
    });
    // Enough bytes to see the impact grow beyond what earlier tests saved.
    const put = (who: keyof typeof tokens, body: unknown) =>
      call('/api/data-retention/screenshots', who, { method: 'PUT', body });

    const unconfirmed = { enabled: true, confirmImmediateDeletion: false };
    expect((await put('admin', { ...unconfirmed, hours: 2 })).status).toBe(403);
    expect((await put('super', { ...unconfirmed, hours: 0 })).status).toBe(400);
    const ask = await put('super', { ...unconfirmed, hours: 2 });
    expect(ask.status).toBe(409);
    expect(ask.body.impact.eligibleCount).toBeGreaterThanOrEqual(3);
    expect(ask.body.impact.bytesEstimated).toBe(false);
    expect((await call('/api/data-retention')).body.screenshots).toMatchObject({
      hours: 24,
      isDefault: true,
    });

    // A confirmation is for the count that was shown: without it, or for another period, it is asked again.
    const confirm = { enabled: true, confirmImmediateDeletion: true };
    const eligible = ask.body.impact.eligibleCount;
    expect((await put('super', { ...confirm, hours: 2 })).status).toBe(409);
    // One more old screenshot saved after the warning: the count confirmed is no longer what would go.
    const late = shots.find(
      (s) => Date.parse(s.capturedUtc) < Date.now() - 3 * 3_600_000 && !old.includes(s) && s !== unsavedOld,
    );
    await call('/api/media-archive/receipts', 'super', {
      body: {
        deviceName: 'DESK-9',
        items: [{ kind: late.kind, key: late.key, sizeBytes: late.sizeBytes, sha256: late.sha256 }],
      },
    });
    const changed = await put('super', { ...confirm, hours: 2, expectedCount: eligible });
    expect(changed.status).toBe(409);
    expect(changed.body.impact.eligibleCount).toBe(eligible + 1);
    expect((await put('super', { ...confirm, hours: 2, expectedCount: -1 })).status).toBe(400);
    expect((await call('/api/data-retention')).body.screenshots.isDefault).toBe(true);

    const ok = await put('super', { ...confirm, hours: 2, expectedCount: eligible + 1 });
    expect(ok.status).toBe(200);
    const swept = await postJson(`${server.url}/__sim/media/sweep`, {});
    expect(((await swept.json()) as Json).screenshots.removed).toBe(eligible + 1);
    for (const s of old) expect(mediaByKey(server.ctx.db, s.key)).toBeUndefined();
    expect(mediaByKey(server.ctx.db, unsavedOld.key)).toBeDefined();

    const view = (await call('/api/data-retention', 'monitor')).body;
    expect(view.screenshots).toMatchObject({ enabled: true, hours: 2, isDefault: false });
    expect(view.lastScreenshotsRun.removed).toBe(eligible + 1);
    const types = latestAudit(server.ctx.db, 10).map((e) => e.eventType);
    expect(types).toContain('ScreenshotRetentionSwept');
    expect(types).toContain('DataRetentionPolicyChanged');
    // The image of a swept screenshot is gone; its activity record stays.
    expect((await call(old[0].downloadPath)).status).toBe(404);
  });
});
