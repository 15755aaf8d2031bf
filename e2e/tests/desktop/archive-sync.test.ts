// Saving media in the real desktop host: the sync started at sign-in writes the estate's recordings and
// screenshots into the chosen folder (digests as the service stores them), keeps saving with the window
// closed to the tray, skips a file it cannot download without holding back the rest, and the retention
// cleanup, once confirmed, removes only what was saved.
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { describe, expect } from 'vitest';
import { x11 } from '../../../host/tests/integration/desktop.mjs';
import { byRole, DEVICE_NAME, test } from '../../src/hostFixture.ts';
import { APP_ORIGIN, SERVICE_ORIGIN } from '../../src/settings.ts';
import { asSuperAdmin, pendingMedia, sim, superAdmin } from '../../src/sim.ts';
import { eventually } from '../../src/agents.ts';
import { submitHostSignIn } from '../../src/host.ts';

interface Pending {
  kind: string;
  key: string;
  virtualMachineId: string;
  capturedUtc: string;
  sizeBytes: number;
  sha256: string;
  downloadPath: string;
}

async function control<T>(method: string, path: string, body?: unknown): Promise<T> {
  const res = await fetch(`${SERVICE_ORIGIN}/__sim${path}`, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${method} ${path}: ${res.status} ${await res.text()}`);
  return (await res.json()) as T;
}

const pending = (kind: string): Promise<Pending[]> => pendingMedia<Pending>(kind);

const storedItem = (key: string) =>
  fetch(`${SERVICE_ORIGIN}/__sim/media/item?key=${encodeURIComponent(key)}`).then(async (r) =>
    r.ok ? ((await r.json()) as { sha256: string; savedDevice: string | null }) : null,
  );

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
  return out;
}

const sha = (file: string) => createHash('sha256').update(readFileSync(file)).digest('hex');

async function signIn(page: Page): Promise<void> {
  const admin = await superAdmin();
  await submitHostSignIn(page, admin.email, admin.password);
  await byRole(page, 'heading', 'Dashboard');
}

describe('archive sync in the desktop host', () => {
  test('saves into the folder, keeps saving from the tray, and retention sweeps only saved media', async ({
    page,
    host,
    desktop,
  }) => {
    const folder = mkdtempSync(join(tmpdir(), 'orvalis-e2e-sync-'));
    try {
      await control('POST', '/pause', {});
      const allRecordings = await pending('Recording');
      const allScreenshots = await pending('Screenshot');
      // The host saves a few of each kind; the rest were saved beforehand, as by another computer.
      // This flow checks what is saved and where; how fast a pass goes is the sync bench's measure.
      const recordings = allRecordings.slice(0, 8);
      const screenshots = allScreenshots.slice(0, 8);
      const elsewhere = [...allRecordings.slice(8), ...allScreenshots.slice(8)];
      for (let i = 0; i < elsewhere.length; i += 100) {
        const answer = await asSuperAdmin<{ rejected: string[] }>('POST', '/api/media-archive/receipts', {
          deviceName: 'E2E-OTHER-DESK',
          items: elsewhere
            .slice(i, i + 100)
            .map((m) => ({ kind: m.kind, key: m.key, sizeBytes: m.sizeBytes, sha256: m.sha256 })),
        });
        expect(answer.rejected).toEqual([]);
      }
      // One screenshot cannot be downloaded: it is skipped and the rest are saved regardless.
      const blocked = screenshots[0]!;
      await sim.fail({
        method: 'GET',
        path: blocked.downloadPath,
        status: 404,
        message: 'Gone.',
        times: 1000,
      });

      await page.evaluate(
        (f: string) => window.orvalisHost!.invoke('archive_set_folder', { folder: f }),
        folder,
      );
      await signIn(page);

      const total = recordings.length + screenshots.length;
      // The pass is over once its last receipts are in: everything saved but the blocked screenshot.
      await eventually(
        () => asSuperAdmin<Record<string, unknown>>('GET', '/api/media-archive/status'),
        (s) => s.pendingRecordings === 0 && s.pendingScreenshotFiles === 1,
        'everything but one screenshot saved',
        120_000,
      );
      expect(filesUnder(folder)).toHaveLength(total - 1);
      const status = await asSuperAdmin<Record<string, unknown>>('GET', '/api/media-archive/status');
      expect(status).toMatchObject({ lastSavedDevice: DEVICE_NAME });
      for (const item of [recordings[0]!, recordings.at(-1)!, screenshots[1]!, screenshots.at(-1)!]) {
        const stored = await storedItem(item.key);
        expect(stored?.savedDevice).toBe(DEVICE_NAME);
        const matching = filesUnder(folder).filter((f) => sha(f) === stored!.sha256);
        expect(matching, item.key).toHaveLength(1);
      }

      // The panel shows the folder and the one file that could not be saved.
      await page.goto(`${APP_ORIGIN}/screenshots`);
      await byRole(page, 'heading', 'Save to this computer');
      await page.waitForFunction((f: string) => document.body.innerText.includes(f), {}, folder);
      await page.waitForFunction(() => document.body.innerText.includes('1 file could not be saved: Gone.'));

      // Retention of screenshots down to 1 hour: the impact is confirmed, the cleanup removes the
      // saved screenshots older than that, and the one never saved stays.
      await (await page.waitForSelector('button[title="Manage retention"]'))!.click();
      const period = await page.waitForSelector('aria/Screenshots retention period[role="combobox"]');
      await period!.select('custom');
      const amount = await page.waitForSelector('aria/Custom period[role="spinbutton"]');
      await amount!.click({ clickCount: 3 });
      await amount!.type('1');
      await (await byRole(page, 'button', 'Save policy'))!.click();
      await page.waitForFunction(() =>
        [...document.querySelectorAll('button')].some((b) => /^Save and delete \d/.test(b.textContent ?? '')),
      );
      await page.evaluate(() =>
        [...document.querySelectorAll('button')]
          .find((b) => b.textContent?.startsWith('Save and delete'))!
          .click(),
      );
      await page.waitForFunction(() =>
        document.body.innerText.includes('Saved. Screenshots older than 1 hour'),
      );

      const old = allScreenshots.filter(
        (s) => Date.parse(s.capturedUtc) < Date.now() - 3_600_000 && s !== blocked,
      );
      expect(old.length).toBeGreaterThan(0);
      const swept = await control<{ screenshots: { removed: number } }>('POST', '/media/sweep', {});
      expect(swept.screenshots.removed).toBeGreaterThanOrEqual(old.length);
      for (const s of old.slice(0, 5)) expect(await storedItem(s.key)).toBeNull();
      expect(await storedItem(blocked.key)).not.toBeNull();
      // Closed to the tray, the app keeps saving what the agents upload.
      const x = x11(desktop.env);
      const [main] = await x.mainWindows(host.pid);
      await x.xdotool('windowactivate', '--sync', main!);
      await x.xdotool('key', '--clearmodifiers', 'alt+F4');
      await eventually(
        async () => (await x.info(main!)).viewable,
        (v) => v === false,
        'the window hidden',
      );
      const upload = await control<{ key: string; sha256: string }>('POST', '/media/uploads', {
        vmId: recordings[0]!.virtualMachineId,
        kind: 'Recording',
      });
      await eventually(
        () => storedItem(upload.key),
        (s) => s?.savedDevice === DEVICE_NAME,
        'the new upload saved',
        150_000,
      );
      expect(filesUnder(folder).some((f) => sha(f) === upload.sha256)).toBe(true);

      // The saved copies stay in the folder.
      expect(filesUnder(folder).length).toBeGreaterThanOrEqual(total);
      expect(existsSync(folder)).toBe(true);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }, 420_000);
});
