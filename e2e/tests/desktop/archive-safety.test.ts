// The media chain's promise in the real host: nothing leaves the server until a verified copy is on this
// computer. The host talks to the stand-in through a proxy that serves wrong bytes and short bodies,
// the folder already holds files under the names new captures want, and the host is killed in the middle
// of a pass, again and again. Only verified files are receipted, no different file is ever replaced, and
// the next run finishes the job.
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterAll, beforeAll, describe, expect } from 'vitest';
import { archivePathOf } from '../../../ui/src/archive/layout.ts';
import type { PendingMediaItem } from '../../../ui/src/archive/types.ts';
import { eventually } from '../../src/agents.ts';
import { startHost, submitHostSignIn, type RunningHost } from '../../src/host.ts';
import { byRole, DEVICE_NAME, test } from '../../src/hostFixture.ts';
import { startLyingProxy, type LyingProxy } from '../../src/lyingProxy.ts';
import { APP_ORIGIN, SERVICE_ORIGIN } from '../../src/settings.ts';
import { asSuperAdmin, auditEvents, pendingMedia, sim, superAdmin } from '../../src/sim.ts';
import type { Desktop } from '../../src/desktop.ts';

type Pending = PendingMediaItem & { sha256: string; sizeBytes: number };

async function control<T>(path: string, body: unknown = {}): Promise<T> {
  const res = await fetch(`${SERVICE_ORIGIN}/__sim${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return (await res.json()) as T;
}

const pending = (kind: string): Promise<Pending[]> => pendingMedia<Pending>(kind);

/** Everything but `keep` saved beforehand, as by another computer. */
async function keepOnly(keep: Pending[]): Promise<void> {
  const kept = new Set(keep.map((k) => k.key));
  const others = [...(await pending('Recording')), ...(await pending('Screenshot'))].filter(
    (i) => !kept.has(i.key),
  );
  for (let i = 0; i < others.length; i += 200) {
    const answer = await asSuperAdmin<{ rejected: string[] }>('POST', '/api/media-archive/receipts', {
      deviceName: 'E2E-OTHER-DESK',
      items: others
        .slice(i, i + 200)
        .map((m) => ({ kind: m.kind, key: m.key, sizeBytes: m.sizeBytes, sha256: m.sha256 })),
    });
    expect(answer.rejected).toEqual([]);
  }
}

const savedBy = async (key: string): Promise<string | null> => {
  const res = await fetch(`${SERVICE_ORIGIN}/__sim/media/item?key=${encodeURIComponent(key)}`);
  return ((await res.json()) as { savedDevice: string | null }).savedDevice;
};

const status = () => asSuperAdmin<Record<string, number>>('GET', '/api/media-archive/status');

function filesUnder(folder: string): string[] {
  const out: string[] = [];
  const walk = (dir: string) => {
    for (const name of readdirSync(dir)) {
      const full = join(dir, name);
      if (statSync(full).isDirectory()) walk(full);
      else out.push(full);
    }
  };
  walk(folder);
  return out.sort();
}

const sha = (file: string) => createHash('sha256').update(readFileSync(file)).digest('hex');

async function downloadAsAdmin(path: string): Promise<Buffer> {
  const admin = await superAdmin();
  const login = await fetch(`${SERVICE_ORIGIN}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const res = await fetch(SERVICE_ORIGIN + path, { headers: { authorization: `Bearer ${accessToken}` } });
  return Buffer.from(await res.arrayBuffer());
}

let proxy: LyingProxy;
beforeAll(async () => {
  proxy = await startLyingProxy();
});
afterAll(async () => {
  await proxy.stop();
});

/** A host whose web engine reaches the service only through the proxy, signed in. */
async function hostBehindProxy(desktop: Desktop, folder: string | null): Promise<RunningHost> {
  const flags = [desktop.env.QTWEBENGINE_CHROMIUM_FLAGS ?? '', proxy.engineFlags].join(' ').trim();
  const host = await startHost(desktop, { COMPUTERNAME: DEVICE_NAME, QTWEBENGINE_CHROMIUM_FLAGS: flags });
  await host.page.goto(`${APP_ORIGIN}/`);
  if (folder !== null) {
    await host.page.evaluate(
      (f: string) => window.orvalisHost!.invoke('archive_set_folder', { folder: f }),
      folder,
    );
  }
  const admin = await superAdmin();
  await submitHostSignIn(host.page, admin.email, admin.password);
  await byRole(host.page, 'heading', 'Dashboard');
  return host;
}

describe('archive sync against a service that cannot be trusted', () => {
  test('saves and receipts only verified files, and never replaces a different one', async ({ desktop }) => {
    await sim.reset();
    await control('/pause');
    const recordings = await pending('Recording');
    const [shot] = await pending('Screenshot');
    const [wrong, short, taken, again] = recordings as [Pending, Pending, Pending, Pending];
    await keepOnly([wrong, short, taken, again, shot!]);

    const folder = mkdtempSync(join(tmpdir(), 'orvalis-e2e-lying-'));
    let host: RunningHost | null = null;
    try {
      // A file of another capture already has `taken`'s name; `again` was saved here before a crash.
      const takenPath = join(folder, archivePathOf(taken));
      const againPath = join(folder, archivePathOf(again));
      for (const p of [takenPath, againPath]) mkdirSync(dirname(p), { recursive: true });
      writeFileSync(takenPath, 'another capture saved under the same name');
      writeFileSync(againPath, await downloadAsAdmin(again.downloadPath));

      proxy.rewrite = (method, path, answer) => {
        if (method !== 'GET' || answer.status !== 200) return answer; // preflights and errors pass
        if (path.startsWith('/api/media-archive/pending')) {
          // The short body comes without a size, so only its digest can give it away.
          const page = JSON.parse(answer.body.toString()) as { items: Pending[] };
          for (const item of page.items) if (item.key === short.key) Object.assign(item, { sizeBytes: null });
          return { ...answer, body: Buffer.from(JSON.stringify(page)) };
        }
        if (path === wrong.downloadPath) {
          const body = Buffer.from(answer.body);
          body[body.length >> 1] ^= 0xff; // the right size, other bytes
          return { ...answer, body };
        }
        if (path === short.downloadPath)
          return { ...answer, body: answer.body.subarray(0, answer.body.length >> 1) };
        return answer;
      };
      host = await hostBehindProxy(desktop, folder);

      await eventually(
        status,
        (s) => s.pendingRecordings === 2 && s.pendingScreenshotFiles === 0,
        'all but the two bad recordings saved',
        60_000,
      );
      expect(await savedBy(wrong.key)).toBeNull();
      expect(await savedBy(short.key)).toBeNull();
      for (const item of [taken, again, shot!]) expect(await savedBy(item.key)).toBe(DEVICE_NAME);

      // Exactly the verified files: the other capture untouched, `taken` beside it, `again` once.
      const numbered = takenPath.replace(/(\.[^./]+)$/, '_2$1');
      expect(filesUnder(folder)).toEqual(
        [takenPath, numbered, againPath, join(folder, archivePathOf(shot!))].sort(),
      );
      expect(readFileSync(takenPath, 'utf8')).toBe('another capture saved under the same name');
      expect(sha(numbered)).toBe(taken.sha256);
      expect(sha(againPath)).toBe(again.sha256);
      expect(sha(join(folder, archivePathOf(shot!)))).toBe(shot!.sha256);

      const audited = await auditEvents('MediaSavedToComputer');
      expect(audited.find((e) => e.metadata.key === taken.key)?.metadata.deviceName).toBe(DEVICE_NAME);

      // The panel's error line names what was not saved and why.
      await host.page.goto(`${APP_ORIGIN}/screenshots`);
      await byRole(host.page, 'heading', 'Save to this computer');
      await host.page.waitForFunction(() =>
        /2 files could not be saved: .* was not saved: what the server sent does not match its listed digest/.test(
          document.body.innerText,
        ),
      );
    } catch (e) {
      if (host) process.stderr.write(`${host.consoleLog.join('\n')}\n${host.stderr()}\n`);
      throw e;
    } finally {
      proxy.rewrite = null;
      await host?.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  }, 150_000);

  test('a host killed mid-pass three times leaves no receipt without its file; the next run finishes', async ({
    desktop,
  }) => {
    await sim.reset();
    await control('/pause');
    const recordings = 24;
    const items = [
      ...(await pending('Recording')).slice(0, recordings),
      ...(await pending('Screenshot')).slice(0, 12),
    ];
    await keepOnly(items);
    const byDownload = new Set(items.map((i) => i.downloadPath));
    // A slow service: each file takes a moment, so the kills land while files are being written.
    proxy.rewrite = async (_method, path, answer) => {
      if (byDownload.has(path)) await new Promise((r) => setTimeout(r, 150));
      return answer;
    };
    const folder = mkdtempSync(join(tmpdir(), 'orvalis-e2e-killed-'));
    const complete = () => filesUnder(folder).filter((f) => !f.endsWith('.part'));
    let host: RunningHost | null = null;
    try {
      // Run 1 is killed at its first file; run 2 once every recording is written and screenshots follow
      // (the recordings' receipts are in by then); run 3 at its first file among the screenshots.
      const killAt = [(n: number) => n + 1, () => recordings + 2, (n: number) => n + 1];
      for (const [round, target] of killAt.entries()) {
        host = await hostBehindProxy(desktop, round === 0 ? folder : null);
        const wanted = target(complete().length);
        await eventually(
          async () => complete().length,
          (n) => n >= wanted,
          `${wanted} files written in run ${round + 1}`,
          60_000,
        );
        process.kill(host.pid, 'SIGKILL');
        await host.stop();
        host = null;
        // Whatever the service counts as saved here is on disk, whole.
        const digests = new Set(complete().map(sha));
        let savedHere = 0;
        for (const item of items) {
          if ((await savedBy(item.key)) !== DEVICE_NAME) continue;
          savedHere++;
          expect(digests.has(item.sha256), item.key).toBe(true);
        }
        if (round === 1) expect(savedHere).toBeGreaterThanOrEqual(recordings);
      }
      expect((await status()).pendingScreenshotFiles).toBeGreaterThan(0);

      host = await hostBehindProxy(desktop, null);
      await eventually(
        status,
        (s) => s.pendingRecordings === 0 && s.pendingScreenshotFiles === 0,
        'everything saved after the restart',
        90_000,
      );
      // One whole file per item, none twice, and no temporary file left.
      const files = filesUnder(folder);
      expect(files.filter((f) => f.endsWith('.part'))).toEqual([]);
      expect(files.map(sha).sort()).toEqual(items.map((i) => i.sha256).sort());
    } catch (e) {
      if (host) process.stderr.write(`${host.consoleLog.join('\n')}\n${host.stderr()}\n`);
      throw e;
    } finally {
      proxy.rewrite = null;
      await host?.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  }, 240_000);
});
