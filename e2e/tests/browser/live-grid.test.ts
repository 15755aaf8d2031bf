// The Live Monitoring page end to end: tiles open their own viewing sessions with the simulated agents,
// a page change ends them, a reload of the window ends them through the unload-safe stop, and the tabs
// view remembers its machines across a reload. The page is checked with axe-core in both themes.
import type { Locator, Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { applyTheme, seriousViolations } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { eventually } from '../../src/agents.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { SERVICE_ORIGIN } from '../../src/settings.ts';
import { superAdmin } from '../../src/sim.ts';

// Three pictures decode in one headless browser while three agent pages draw them.
const LIVE_TEST_TIMEOUT = 180_000;

async function serviceToken(): Promise<string> {
  const admin = await superAdmin();
  const res = await fetch(`${SERVICE_ORIGIN}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
  });
  return ((await res.json()) as { accessToken: string }).accessToken;
}

async function viewerCount(token: string, vmId: string): Promise<number> {
  const res = await fetch(`${SERVICE_ORIGIN}/api/vms/${encodeURIComponent(vmId)}/presence`, {
    headers: { authorization: `Bearer ${token}` },
  });
  return ((await res.json()) as { activeViewerCount: number }).activeViewerCount;
}

async function openLivePage(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Live Monitoring').waitFor();
}

const chipNames = (page: Page): Promise<string[]> =>
  page.getByRole('group', { name: 'Open VMs' }).locator('button[aria-pressed]').allTextContents();

const tiles = (page: Page): Locator => page.getByRole('article').filter({ hasText: 'VIEW ONLY' });

/** The machine id behind a tile, read from the session request it makes. */
async function startViewing(page: Page, tile: Locator): Promise<string> {
  const ticket = page.waitForRequest((r) => /\/api\/vms\/[^/]+\/stream-ticket$/.test(r.url()));
  await tile.getByRole('button', { name: 'Start viewing' }).click();
  const path = new URL((await ticket).url()).pathname;
  return decodeURIComponent(path.split('/')[3]!);
}

/** True once the tile's video has decoded a picture and keeps playing. */
async function showsPicture(tile: Locator): Promise<boolean> {
  return tile
    .locator('video')
    .evaluate((v: HTMLVideoElement) => !v.hidden && v.videoWidth > 0 && v.readyState >= 2 && !v.paused);
}

describe('live monitoring (browser)', () => {
  test(
    'three viewing tiles show pictures and "1 viewing"; a page change and a reload end their sessions',
    async ({ page, consoleUrl }) => {
      await openLivePage(page, consoleUrl('/live'));
      const token = await serviceToken();
      await tiles(page).first().waitFor();
      expect(await tiles(page).count()).toBe(5);

      const stops: string[] = [];
      page.on('request', (r) => {
        if (/\/api\/viewing-sessions\/[^/]+\/stop$/.test(r.url())) stops.push(r.postData() ?? '');
      });

      const viewed: string[] = [];
      for (let i = 0; i < 3; i++) viewed.push(await startViewing(page, tiles(page).nth(i)));
      for (let i = 0; i < 3; i++) {
        const tile = tiles(page).nth(i);
        await eventually(() => showsPicture(tile), Boolean, `picture in tile ${i}`, 60_000);
        await tile.getByText('1 viewing').waitFor({ timeout: 15_000 });
        await tile.getByText('LIVE', { exact: true }).waitFor();
      }
      for (const id of viewed) expect(await viewerCount(token, id)).toBe(1);

      for (const theme of ['light', 'dark'] as const) {
        await applyTheme(page, theme);
        expect(await seriousViolations(page, 'main'), theme).toEqual([]);
      }

      await page.getByRole('button', { name: 'Next page' }).click();
      await page.getByText('6–10 of').waitFor();
      for (const id of viewed) {
        await eventually(
          () => viewerCount(token, id),
          (n) => n === 0,
          `presence of ${id} after the page change`,
        );
      }
      expect(stops.filter((s) => s === '{"reason":"TileClosed"}')).toHaveLength(3);

      // Viewing again on the second page, then the window reloads: the unload-safe stop ends them.
      const again: string[] = [];
      for (let i = 0; i < 2; i++) again.push(await startViewing(page, tiles(page).nth(i)));
      for (const id of again) {
        await eventually(
          () => viewerCount(token, id),
          (n) => n === 1,
          `presence of ${id} while viewing`,
          60_000,
        );
      }
      await page.reload();
      const reloadedAt = Date.now();
      for (const id of again) {
        await eventually(
          () => viewerCount(token, id),
          (n) => n === 0,
          `presence of ${id} after the reload`,
          10_000,
        );
      }
      expect(Date.now() - reloadedAt).toBeLessThan(10_000);
    },
    LIVE_TEST_TIMEOUT,
  );

  test('the tabs view remembers its machines across a reload', async ({ page, consoleUrl }) => {
    await openLivePage(page, consoleUrl('/live'));
    await page.getByRole('button', { name: 'Tabs' }).click();
    await page.getByText('No VMs open').waitFor();
    const openVm = async (): Promise<string> => {
      await page.getByRole('button', { name: 'Open VM' }).click();
      const item = page.getByRole('menuitem').first();
      const name = (await item.locator('span').nth(1).textContent()) ?? '';
      await item.click();
      return name;
    };
    const first = await openVm();
    const second = await openVm();
    await expect.poll(() => chipNames(page)).toEqual([first, second]);
    expect(await page.getByRole('button', { name: second, exact: true }).getAttribute('aria-pressed')).toBe(
      'true',
    );
    for (const theme of ['light', 'dark'] as const) {
      await applyTheme(page, theme);
      expect(await seriousViolations(page, 'main'), theme).toEqual([]);
    }

    await page.reload();
    await sectionTitle(page, 'Live Monitoring').waitFor();
    await page.getByRole('button', { name: 'Tabs' }).click();
    await expect.poll(() => chipNames(page)).toEqual([first, second]);
    await page.getByRole('button', { name: `Close ${first}` }).click();
    expect(await page.getByRole('button', { name: second, exact: true }).getAttribute('aria-pressed')).toBe(
      'true',
    );
  });
});
