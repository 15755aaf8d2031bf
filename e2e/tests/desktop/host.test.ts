// The console inside the real desktop host: a session across a reload (the service's cookies from the
// packaged origin), the command bridge, the archive write, and the window's content policy.
import { createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect } from 'vitest';
import { byRole, DEVICE_NAME, test } from '../../src/hostFixture.ts';
import { superAdmin } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

const invoke = (command: string, payload?: unknown) =>
  `window.orvalisHost.invoke(${JSON.stringify(command)}, ${JSON.stringify(payload ?? {})})`;

describe('desktop host', () => {
  test('an administrator signs in and a reload keeps the session', async ({ page }) => {
    const admin = await superAdmin();
    await submitHostSignIn(page, admin.email, admin.password);
    await byRole(page, 'heading', 'Dashboard');
    expect(await page.evaluate(() => localStorage.getItem('kendrow.hadSession'))).toBe('1');

    await page.reload();
    await byRole(page, 'heading', 'Dashboard');
    expect(await page.$('#signin-email')).toBeNull();
  });

  test('the bridge answers device_name', async ({ page }) => {
    expect(await page.evaluate(invoke('device_name'))).toBe(DEVICE_NAME);
  });

  test('archive_write_file writes the bytes into the chosen folder', async ({ page }) => {
    const folder = mkdtempSync(join(tmpdir(), 'orvalis-e2e-archive-'));
    try {
      expect(await page.evaluate(invoke('archive_set_folder', { folder }))).toBe(folder);
      expect(await page.evaluate(invoke('archive_get_folder'))).toBe(folder);

      const bytes = randomBytes(300_000);
      const segments = ['Zoë Ünal', '2026-12-15', 'Screenshots', '09-30-00 shot 1.png'];
      const result = (await page.evaluate(
        async (base64: string, path: string) => {
          const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          return window.orvalisHost!.invoke('archive_write_file', new Blob([data]), {
            headers: { 'x-archive-path': path },
          });
        },
        bytes.toString('base64'),
        segments.map(encodeURIComponent).join('/'),
      )) as { size: number; sha256: string; path: string };

      const target = join(folder, ...segments);
      const written = readFileSync(target);
      expect(written.equals(bytes)).toBe(true);
      expect(result.size).toBe(bytes.length);
      expect(result.sha256).toBe(createHash('sha256').update(bytes).digest('hex'));
      // Nothing half-written is left beside it.
      expect(readdirSync(join(folder, ...segments.slice(0, 3)))).toEqual([segments[3]]);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('the content policy blocks an injected inline script', async ({ page }) => {
    const outcome = await page.evaluate(
      () =>
        new Promise<{ ran: boolean; violated: string | null }>((resolve) => {
          let violated: string | null = null;
          document.addEventListener('securitypolicyviolation', (e) => (violated = e.effectiveDirective), {
            once: true,
          });
          const script = document.createElement('script');
          script.textContent = 'window.__injectedRan = true;';
          document.body.appendChild(script);
          setTimeout(
            () => resolve({ ran: (window as { __injectedRan?: boolean }).__injectedRan === true, violated }),
            200,
          );
        }),
    );
    expect(outcome).toEqual({ ran: false, violated: 'script-src-elem' });
  });
});
