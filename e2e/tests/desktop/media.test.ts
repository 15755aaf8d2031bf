// The media pages inside the real desktop host's engine: a recording plays and seeks from an in-memory
// address made on the packaged console's own origin, and the screenshots' images come through the service
// into the grid and the viewer, which steps by keyboard across a page boundary.
import type { Page } from 'puppeteer-core';
import { describe, expect } from 'vitest';
import { byRole, test } from '../../src/hostFixture.ts';
import { APP_ORIGIN } from '../../src/settings.ts';
import { asSuperAdmin, control } from '../../src/serviceApi.ts';
import { superAdmin } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

async function signIn(page: Page): Promise<void> {
  const admin = await superAdmin();
  await submitHostSignIn(page, admin.email, admin.password);
  await byRole(page, 'heading', 'Dashboard');
}

async function pendingMachine(kind: 'Recording' | 'Screenshot'): Promise<{ id: string; name: string }> {
  const pending = await asSuperAdmin<{ items: { virtualMachineId: string; employeeName: string }[] }>(
    'GET',
    `/api/media-archive/pending?kind=${kind}&limit=1`,
  );
  const item = pending.body.items[0]!;
  return { id: item.virtualMachineId, name: item.employeeName };
}

/** Chooses an employee in the media pages' column, scrolling it until the row is drawn. */
async function chooseEmployee(page: Page, name: string): Promise<void> {
  await page.waitForSelector('[role="listbox"][aria-label="Employees"] [role="option"]', { timeout: 30_000 });
  const found = await page.evaluate(async (n: string) => {
    const scroller = document.querySelector('[role="listbox"][aria-label="Employees"]')!.parentElement!;
    const frame = (): Promise<void> => new Promise((done) => requestAnimationFrame(() => done()));
    for (let top = 0; top <= scroller.scrollHeight; top += 200) {
      scroller.scrollTop = top;
      for (let i = 0; i < 10; i++) {
        await frame();
        const row = [...document.querySelectorAll('[role="option"]')].find((o) => o.textContent?.includes(n));
        if (row) {
          (row as HTMLElement).click();
          return true;
        }
      }
    }
    return false;
  }, name);
  expect(found, `${name} in the employee column`).toBe(true);
}

const viewerSays = (page: Page, text: string): Promise<unknown> =>
  page.waitForFunction(
    (t: string) => document.querySelector('[role="dialog"]')?.textContent?.includes(t) ?? false,
    { timeout: 30_000 },
    text,
  );

describe('media pages (desktop host)', () => {
  test('a recording plays and seeks from an in-memory address that the closed player releases', async ({
    page,
  }) => {
    const vm = await pendingMachine('Recording');
    await signIn(page);
    await page.goto(`${APP_ORIGIN}/recordings`);
    await chooseEmployee(page, vm.name);
    await (await page.waitForSelector('button[aria-label^="Play recording from"]', {
      timeout: 30_000,
    }))!.click();
    await page.waitForFunction(
      () => {
        const v = document.querySelector('video');
        return v !== null && v.currentTime > 1 && v.readyState >= 3;
      },
      { timeout: 30_000 },
    );
    const src = await page.$eval('video', (v) => (v as HTMLVideoElement).src);
    expect(src).toMatch(/^blob:orvalis:\/\/app\//);
    await page.$eval('video', (v) => {
      const video = v as HTMLVideoElement;
      video.pause();
      video.currentTime = 0.5;
    });
    await page.waitForFunction(
      () => {
        const v = document.querySelector('video');
        return v !== null && !v.seeking && Math.abs(v.currentTime - 0.5) < 0.3 && v.readyState >= 2;
      },
      { timeout: 20_000 },
    );
    await (await byRole(page, 'button', 'Close player'))!.click();
    await page.waitForFunction(() => document.querySelector('video') === null);
    const after = await page.evaluate(
      (url: string) =>
        fetch(url).then(
          () => 'alive',
          () => 'released',
        ),
      src,
    );
    expect(after).toBe('released');
  }, 150_000);

  test('screenshots: images through the service, the viewer steps by keyboard across a page boundary', async ({
    page,
  }) => {
    const vm = await pendingMachine('Screenshot');
    await control('POST', '/media/uploads', { vmId: vm.id, kind: 'Screenshot', count: 101 });
    const total = (
      await asSuperAdmin<{ totalCount: number }>(
        'GET',
        `/api/vms/${vm.id}/screenshots/page?page=1&pageSize=1`,
      )
    ).body.totalCount;
    expect(total).toBeGreaterThan(100);
    await signIn(page);
    await page.goto(`${APP_ORIGIN}/screenshots`);
    await chooseEmployee(page, vm.name);
    // Every card's image arrives (the last card opens only once its own has).
    await page.waitForFunction(
      () => {
        const cards = [...document.querySelectorAll('button[aria-label^="Open screenshot from"]')];
        return cards.length === 100 && cards.every((c) => (c.querySelector('img')?.naturalWidth ?? 0) > 0);
      },
      { timeout: 60_000 },
    );
    await page.$$eval('button[aria-label^="Open screenshot from"]', (cards) =>
      (cards.at(-1) as HTMLElement).click(),
    );
    await viewerSays(page, `· 100 of ${total}`);
    const shown = await page.waitForFunction(
      () => {
        const img = document.querySelector<HTMLImageElement>('[role="dialog"] img');
        return img && img.complete && img.naturalWidth > 0 ? img.src : null;
      },
      { timeout: 30_000 },
    );
    expect(await shown.jsonValue()).toMatch(/^blob:orvalis:\/\/app\//);

    await page.keyboard.press('ArrowRight');
    await viewerSays(page, `· 101 of ${total}`);
    await page.keyboard.press('ArrowLeft');
    await viewerSays(page, `· 100 of ${total}`);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.querySelector('[role="dialog"]') === null);
  }, 150_000);
});
