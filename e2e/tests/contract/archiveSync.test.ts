// @vitest-environment jsdom
// Contract: the media archive sync engine against the run's stand-in. The service is real; the desktop
// host is a small in-memory folder that answers `archive_write_file` as the host does (size and digest
// of what it holds).
import { createHash } from 'node:crypto';
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it, vi } from 'vitest';
import {
  ArchiveSync,
  type SyncHost,
  type SyncService,
  type SyncTimers,
} from '../../../ui/src/archive/engine.ts';
import * as api from '../../../ui/src/archive/api.ts';
import { setAccessToken } from '../../../ui/src/service/token.ts';
import type { PendingMediaItem } from '../../../ui/src/archive/types.ts';

vi.mock('../../../ui/src/config.ts', async () => {
  const { inject: provided } = await import('vitest');
  return { SERVICE_ORIGIN: provided('serviceOrigin'), DEMO_REQUEST_LINK: '' };
});
const SERVICE_ORIGIN = inject('serviceOrigin');
const realFetch = globalThis.fetch;

/** Every call the engine makes: method, path and, for receipts, how many were sent. */
const calls: { method: string; path: string; receipts?: number }[] = [];

// Control answers are read loosely; each test asserts the fields it relies on.
// eslint-disable-next-line @typescript-eslint/no-explicit-any
type Json = any;

async function control(path: string, body: unknown = {}): Promise<Json> {
  const res = await realFetch(`${SERVICE_ORIGIN}/__sim${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.status === 204 ? null : res.json();
}

async function signIn(): Promise<string> {
  const accounts = (await (await realFetch(`${SERVICE_ORIGIN}/__sim/accounts`)).json()) as Json[];
  const admin = accounts.find(
    (a) => a.role === 'SuperAdministrator' && a.status === 'Active' && !a.totpSecret,
  );
  const res = await realFetch(`${SERVICE_ORIGIN}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
  });
  return ((await res.json()) as { accessToken: string }).accessToken;
}

const status = () => api.loadSaveStatus();

async function allPending(kind: 'Recording' | 'Screenshot'): Promise<PendingMediaItem[]> {
  const items: PendingMediaItem[] = [];
  let cursor: string | null = null;
  do {
    const page = await api.listPendingMedia(kind, 500, cursor);
    items.push(...page.items);
    cursor = page.nextCursor || null;
  } while (cursor);
  return items;
}

/** The host's folder, in memory. */
class MemoryHost implements SyncHost {
  files = new Map<string, Buffer>();
  folder: string | null = '/archive';
  /** Reports a wrong size for writes whose path contains this. */
  misreport: string | null = null;
  getFolder = async () => this.folder;
  chooseFolder = async () => this.folder;
  deviceName = async () => 'TEST-DESK';
  writeFile = async (path: string, bytes: Blob) => {
    const buffer = Buffer.from(await bytes.arrayBuffer());
    this.files.set(path, buffer);
    const size = this.misreport && path.includes(this.misreport) ? buffer.length + 1 : buffer.length;
    return { size, sha256: createHash('sha256').update(buffer).digest('hex'), path };
  };
}

/** Timers that only record what the engine asked for; tests run passes themselves. */
function recordingTimers(now: () => Date = () => new Date()): SyncTimers & { delays: number[] } {
  const delays: number[] = [];
  return {
    delays,
    now,
    setTimeout: (_run, ms) => (delays.push(ms), delays.length),
    clearTimeout: () => undefined,
  };
}

const service: SyncService = {
  listPending: api.listPendingMedia,
  download: api.downloadMedia,
  sendReceipts: api.sendReceipts,
  loadStatus: api.loadSaveStatus,
  clearMachine: api.clearMachineMedia,
};

/** An engine started as the console starts it (folder and device name read), its first timer dropped. */
async function engineWith(
  syncService: SyncService,
  host: SyncHost,
  timers: ReturnType<typeof recordingTimers> = recordingTimers(),
): Promise<ArchiveSync> {
  const engine = new ArchiveSync(syncService, host, timers);
  await engine.start();
  expect(timers.delays).toEqual([0]);
  timers.delays.length = 0;
  return engine;
}

const two = (n: number) => String(n).padStart(2, '0');

beforeAll(() => {
  vi.stubGlobal('fetch', async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url);
    const entry: (typeof calls)[number] = { method: init?.method ?? 'GET', path: url.pathname };
    if (url.pathname === '/api/media-archive/receipts')
      entry.receipts = JSON.parse(String(init?.body)).items.length;
    calls.push(entry);
    return realFetch(input, init);
  });
});
beforeEach(async () => {
  await control('/reset');
  await control('/pause');
  setAccessToken(await signIn());
  calls.length = 0;
});
afterAll(() => {
  setAccessToken(null);
  vi.unstubAllGlobals();
});

describe('archive sync with the stand-in', { timeout: 120_000 }, () => {
  it('saves every waiting file in the archive layout, with receipts in batches of 25', async () => {
    const recordings = await allPending('Recording');
    const screenshots = await allPending('Screenshot');
    const host = new MemoryHost();
    const timers = recordingTimers();
    const engine = await engineWith(service, host, timers);

    const saved = await engine.runPass();
    expect(saved).toBe(recordings.length + screenshots.length);
    expect(host.files.size).toBe(saved);
    expect(engine.getState()).toMatchObject({ lastError: null, running: false, savedThisSession: saved });

    // The layout, worked out here from the item's fields in the computer's time zone.
    for (const item of [recordings[0]!, screenshots[5]!]) {
      const at = new Date(item.capturedUtc);
      const id = (item.kind === 'Recording' ? item.key : item.key.split('/').pop()!).replace(
        /[^A-Za-z0-9]/g,
        '',
      );
      const path = [
        `${item.employeeName} (${item.vmName})`,
        `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())}`,
        item.kind === 'Recording' ? 'Recordings' : 'Screenshots',
        `${two(at.getHours())}-${two(at.getMinutes())}-${two(at.getSeconds())}_${id.slice(0, 8)}.${item.fileExtension}`,
      ].join('/');
      const file = host.files.get(path);
      expect(file, path).toBeDefined();
      const stored = await (
        await realFetch(`${SERVICE_ORIGIN}/__sim/media/item?key=${encodeURIComponent(item.key)}`)
      ).json();
      expect(createHash('sha256').update(file!).digest('hex')).toBe(stored.sha256);
      expect(stored.savedDevice).toBe('TEST-DESK');
    }

    const batches = calls.filter((c) => c.receipts !== undefined).map((c) => c.receipts);
    const expected = (n: number) => [...Array(Math.floor(n / 25)).fill(25), ...(n % 25 ? [n % 25] : [])];
    expect(batches).toEqual([...expected(recordings.length), ...expected(screenshots.length)]);
    const after = await status();
    expect(after).toMatchObject({
      pendingRecordings: 0,
      pendingScreenshotFiles: 0,
      lastSavedDevice: 'TEST-DESK',
    });
    expect(timers.delays).toEqual([60_000]);
  });

  it('backs off 120 s to 10 minutes while passes fail, and returns to 60 s after a success', async () => {
    const timers = recordingTimers();
    const engine = await engineWith(service, new MemoryHost(), timers);
    await control('/fail', {
      path: '/api/media-archive/pending',
      status: 503,
      message: 'Service busy.',
      times: 5,
    });
    for (let i = 0; i < 5; i++) await expect(engine.runPass()).rejects.toThrow('Service busy.');
    expect(engine.getState().lastError).toBe('Service busy.');
    expect(timers.delays).toEqual([120_000, 240_000, 480_000, 600_000, 600_000]);
    await engine.runPass();
    expect(timers.delays.at(-1)).toBe(60_000);
    expect(engine.getState().lastError).toBeNull();
  });

  it('skips a file that fails, saves the rest, and names the first reason', async () => {
    const [first, second] = await allPending('Recording');
    const host = new MemoryHost();
    host.misreport = `_${first!.key.replace(/[^A-Za-z0-9]/g, '').slice(0, 8)}.`;
    await control('/fail', {
      method: 'GET',
      path: second!.downloadPath,
      status: 404,
      message: 'Gone.',
      times: 1,
    });
    const timers = recordingTimers();
    const engine = await engineWith(service, host, timers);
    const total = (await status()).pendingRecordings + (await status()).pendingScreenshotFiles;

    const saved = await engine.runPass();
    expect(saved).toBe(total - 2);
    expect(engine.getState().lastError).toBe(
      '2 files could not be saved: A saved file does not match what was downloaded; it will be retried.',
    );
    expect(engine.getState().failedLastPass).toBe(2);
    // Nothing was receipted for either; the rest went through and the backoff stays at 60 s.
    expect((await allPending('Recording')).map((i) => i.key)).toEqual([first!.key, second!.key]);
    expect(timers.delays).toEqual([60_000]);
  });

  it('names an incomplete download and the service refusing a receipt', async () => {
    const [first] = await allPending('Screenshot');
    const short: SyncService = {
      ...service,
      download: async (path) => {
        const blob = await api.downloadMedia(path);
        return path === first!.downloadPath ? blob.slice(0, 10) : blob;
      },
      listPending: async (kind, limit, cursor) => {
        const page = await api.listPendingMedia(kind, limit, cursor);
        return kind === 'Screenshot' ? page : { items: [], nextCursor: '' };
      },
    };
    const engine = await engineWith(short, new MemoryHost(), recordingTimers());
    await engine.runPass();
    expect(engine.getState().lastError).toBe(
      `1 file could not be saved: A screenshot downloaded incompletely (10 of ${first!.sizeBytes} bytes); it will be retried.`,
    );

    // A receipt the service refuses: the size it names is not the stored one.
    const tampered: SyncService = {
      ...short,
      download: api.downloadMedia,
      sendReceipts: (device, items) =>
        api.sendReceipts(
          device,
          items.map((r) => (r.key === first!.key ? { ...r, sizeBytes: r.sizeBytes + 1 } : r)),
        ),
    };
    const again = await engineWith(tampered, new MemoryHost(), recordingTimers());
    // Nothing else waits, so nothing was saved: the pass fails with the service's reason.
    const refused = `1 file could not be saved: The server refused 1 saved file(s): ${first!.key}: saved size ${first!.sizeBytes! + 1} bytes differs from the stored ${first!.sizeBytes} bytes.`;
    await expect(again.runPass()).rejects.toThrow(refused);
    expect(again.getState().lastError).toBe(refused);
  });

  it('sends the receipts it has before a failing pass ends', async () => {
    const vmId = (await allPending('Recording'))[0]!.virtualMachineId;
    let lists = 0;
    const failing: SyncService = {
      ...service,
      listPending: async (kind, limit, cursor) => {
        if (++lists === 2)
          throw new Error('Could not list the recordings and screenshots waiting to be saved.');
        return api.listPendingMedia(kind, limit, cursor);
      },
    };
    const engine = await engineWith(failing, new MemoryHost(), recordingTimers());
    await expect(engine.runPass(vmId)).rejects.toThrow('Could not list');
    const firstPage = (await api.listPendingMedia('Recording', 100, null)).items;
    const sent = calls.filter((c) => c.receipts !== undefined);
    expect(sent.length).toBe(1);
    expect(sent[0]!.receipts).toBeGreaterThan(0);
    // Those files are saved on the service, and no longer listed as waiting.
    expect(firstPage.some((i) => i.virtualMachineId === vmId)).toBe(false);
  });

  it('save and clear waits for a running pass, saves one machine, and clears only what was captured until as-of', async () => {
    const recordings = await allPending('Recording');
    const vmId = recordings[0]!.virtualMachineId;
    const mine = [...recordings, ...(await allPending('Screenshot'))]
      .filter((i) => i.virtualMachineId === vmId)
      .sort((a, b) => a.capturedUtc.localeCompare(b.capturedUtc));
    const asOf = new Date(Date.parse(mine[Math.floor(mine.length / 2)]!.capturedUtc));
    const host = new MemoryHost();
    const engine = await engineWith(
      service,
      host,
      recordingTimers(() => asOf),
    );

    const running = engine.runPass();
    let passEnded = false;
    void running.then(() => (passEnded = true));
    const outcome = await engine.saveAndClear(vmId);
    expect(passEnded).toBe(true);
    const clearAt = calls.findIndex((c) => c.path.endsWith('/media/clear'));
    expect(clearAt).toBeGreaterThan(calls.findLastIndex((c) => c.receipts !== undefined));

    const until = mine.filter((i) => Date.parse(i.capturedUtc) <= asOf.getTime());
    expect(outcome.recordingsCleared + outcome.screenshotsCleared).toBe(until.length);
    expect(outcome.recordingsNotSaved + outcome.screenshotFilesNotSaved).toBe(0);
    for (const item of mine) {
      const res = await realFetch(`${SERVICE_ORIGIN}/__sim/media/item?key=${encodeURIComponent(item.key)}`);
      expect(res.status, item.capturedUtc).toBe(Date.parse(item.capturedUtc) <= asOf.getTime() ? 404 : 200);
    }
  });

  it('refuses save and clear without a folder', async () => {
    const host = new MemoryHost();
    host.folder = null;
    const engine = await engineWith(service, host, recordingTimers());
    await expect(engine.saveAndClear('any')).rejects.toThrow('Choose a folder to save to first.');
    engine.stop();
  });
});
