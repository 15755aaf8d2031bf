// The frame inside the desktop host's own engine, at the same widths and by the same rules as in the
// browser: its older engine once let the top bar and the sidebar scroll away with the page.
import { describe, expect } from 'vitest';
import { byRole, test } from '../../src/hostFixture.ts';
import type { Page } from 'puppeteer-core';
import {
  FRAME_PROBE,
  LAYOUT_PAGES,
  LOADED_FONTS,
  LAYOUT_WIDTHS,
  layoutShot,
  PAGE_READY,
  PAGE_WIDTHS,
  restingPage,
  VM_TABLE_PROBE,
  type FrameReport,
  type TableReport,
} from '../../src/layout.ts';
import { APP_ORIGIN } from '../../src/settings.ts';
import { themeScript, violationsBy } from '../../src/axe.ts';
import { superAdmin } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

const ORVIN_SETTLED = `Promise.all(document.querySelector('aside[aria-label="Orvin AI"]')
  .getAnimations({ subtree: true }).map((a) => a.finished.catch(() => undefined)))`;

const WELCOMED = `[...document.querySelectorAll('h2')].some((h) => h.textContent.startsWith('Welcome back, '))`;

async function signInAsSuper(page: Page): Promise<void> {
  const admin = await superAdmin();
  await submitHostSignIn(page, admin.email, admin.password);
  await page.waitForFunction(WELCOMED);
}

/** axe in both themes, judged in the host's own engine (its older styles can draw other colours). */
async function accessible(page: Page, what: string): Promise<void> {
  const evaluate = (script: string): Promise<unknown> => page.evaluate(script);
  for (const theme of ['dark', 'light'] as const) {
    await evaluate(themeScript(theme));
    expect.soft(await violationsBy(evaluate, 'body'), `${what} in the ${theme} theme`).toEqual([]);
  }
}

async function clearViewport(page: Page): Promise<void> {
  const session = await page.target().createCDPSession();
  await session.send('Emulation.clearDeviceMetricsOverride');
  await session.detach();
}

describe('layout (desktop host)', () => {
  test('the frame fits every width and stays in place', { timeout: 300_000 }, async ({ page }) => {
    await signInAsSuper(page);

    try {
      for (const width of LAYOUT_WIDTHS) {
        await page.setViewport({ width, height: 900 });
        await page.goto(`${APP_ORIGIN}/`);
        await page.waitForFunction(WELCOMED);
        // The machine cards make the page taller than the window; the greeting comes before them.
        await page.waitForSelector('main [role="listitem"][aria-setsize]');
        const dashboard = (await page.evaluate(FRAME_PROBE)) as FrameReport;
        await page.screenshot({ path: layoutShot('desktop', `dashboard-${width}`) });
        expect(dashboard, `dashboard at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        expect(dashboard.scrolled, `dashboard at ${width} is taller than the window`).toBeGreaterThan(0);
        expect([dashboard.barTop, dashboard.sideTop ?? 0], `top bar and sidebar at ${width}`).toEqual([0, 0]);
        if (width === 1440) await accessible(page, 'Dashboard');

        await page.goto(`${APP_ORIGIN}/vms`);
        await page.waitForSelector('table[aria-label="Virtual machines"] tbody button');
        if (width === 1440) {
          // Drawn in the packaged typefaces, with no font host to reach.
          expect(await page.evaluate(LOADED_FONTS)).toEqual(
            expect.arrayContaining(['Inter Variable', 'JetBrains Mono Variable']),
          );
        }
        const vms = (await page.evaluate(FRAME_PROBE)) as FrameReport;
        await page.screenshot({ path: layoutShot('desktop', `vms-${width}`) });
        expect(vms, `virtual machines at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        const table = (await page.evaluate(VM_TABLE_PROBE)) as TableReport;
        expect(table.rows).toBeGreaterThan(0);
        expect(table.wrappedNames, `names at ${width}`).toEqual([]);
        if (width >= 1024) expect(table.hiddenActions, `actions at ${width}`).toEqual([]);
        if (width === 1440) await accessible(page, 'Virtual machines');
      }
    } finally {
      await clearViewport(page);
    }
  });

  test('each page fits the window at 420, 1024 and 1440 px', { timeout: 600_000 }, async ({ page }) => {
    await signInAsSuper(page);
    try {
      for (const width of PAGE_WIDTHS) {
        await page.setViewport({ width, height: 900 });
        for (const [path, title] of LAYOUT_PAGES) {
          await page.goto(`${APP_ORIGIN}${path}`);
          await page.waitForFunction(
            `document.querySelector('header h1')?.textContent.trim() === ${JSON.stringify(title)}`,
          );
          // A page whose lists never finish loading is still checked: what it shows must fit.
          await page.waitForFunction(PAGE_READY, { timeout: 20_000 }).catch(() => undefined);
          const report = await restingPage((script) => page.evaluate(script));
          await page.screenshot({ path: layoutShot('desktop', `page${path.replace('/', '-')}-${width}`) });
          expect
            .soft(report, `${title} at ${width}`)
            .toMatchObject({ width, overflow: 0, outside: [], lostHeadings: [] });
          expect
            .soft(report.headings, `${title} at ${width} shows its headings (on screen: ${report.shows})`)
            .toBeGreaterThan(1);
          if (width === 1440) await accessible(page, title);
        }
        // Analytics with the Orvin AI panel open beside it.
        await page.goto(`${APP_ORIGIN}/analytics`);
        await (await byRole(page, 'button', 'Orvin AI'))!.click();
        await page.waitForSelector('aside[aria-label="Orvin AI"]');
        // The panel slides in: measure where it comes to rest.
        await page.evaluate(ORVIN_SETTLED);
        const report = await restingPage((script) => page.evaluate(script));
        await page.screenshot({ path: layoutShot('desktop', `page-orvin-${width}`) });
        expect
          .soft(report, `Orvin AI at ${width}`)
          .toMatchObject({ width, overflow: 0, outside: [], lostHeadings: [] });
        if (width === 1440) await accessible(page, 'Analytics with Orvin AI');
      }
    } finally {
      await clearViewport(page);
    }
  });
});
