// The frame inside the desktop host's own engine, at the same widths and by the same rules as in the
// browser: its older engine once let the top bar and the sidebar scroll away with the page. Tables,
// the workstation drawer, counter tiles and panels over content are judged here as in the browser.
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
  columnsProbe,
  DRAWER_TABS_PROBE,
  hidesBehind,
  seeThroughProbe,
  tilesProbe,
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

const SETTLED = `Promise.all(document.getAnimations()
  .filter((a) => a.effect && a.effect.getTiming().iterations !== Infinity)
  .map((a) => a.finished.catch(() => undefined)))`;

/** Clicks, as a pointer would, the first element at `selector` whose text (or label) starts with `text`. */
async function clickText(page: Page, selector: string, text: string): Promise<void> {
  const script = `[...document.querySelectorAll(${JSON.stringify(selector)})].find((el) =>
    (el.getAttribute('aria-label') || el.textContent).trim().startsWith(${JSON.stringify(text)}))`;
  await page.waitForFunction(script, { timeout: 30_000 });
  // A drawer still sliding in has no point to click yet.
  await page.evaluate(SETTLED);
  const handle = (await page.evaluateHandle(script)).asElement();
  if (!handle) throw new Error(`nothing at ${selector} reads ${text}`);
  await handle.click();
}

const problems = (page: Page, script: string): Promise<string[]> =>
  page.evaluate(script) as Promise<string[]>;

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

  test(
    'tables keep status and actions, the drawer its tabs, tiles their lines; panels over content hide it',
    { timeout: 300_000 },
    async ({ page }) => {
      await signInAsSuper(page);
      try {
        for (const width of [1024, 1440]) {
          await page.setViewport({ width, height: 900 });
          await page.goto(`${APP_ORIGIN}/vms`);
          await page.waitForSelector('table[aria-label="Virtual machines"] tbody button');
          expect
            .soft(
              await problems(page, columnsProbe('Virtual machines', ['Status', 'Actions'])),
              `machines at ${width}`,
            )
            .toEqual([]);
          await clickText(page, 'table[aria-label="Virtual machines"] tbody button', 'Details');
          await clickText(page, '[role="dialog"] [role="tab"]', 'Report');
          await page.waitForSelector('[role="dialog"] [role="tabpanel"]:not([hidden])');
          expect.soft(await problems(page, DRAWER_TABS_PROBE), `drawer at ${width}`).toEqual([]);
          await page.screenshot({ path: layoutShot('desktop', `drawer-report-${width}`) });
          await page.keyboard.press('Escape');

          await page.goto(`${APP_ORIGIN}/employees`);
          await page.waitForSelector('table[aria-label="Employee accounts"] button[aria-label^="Delete "]');
          expect
            .soft(
              await problems(page, columnsProbe('Employee accounts', ['Status', 'Actions'])),
              `accounts at ${width}`,
            )
            .toEqual([]);
          await clickText(page, 'table[aria-label="Employee accounts"] button', 'Manage ');
          await page.waitForSelector('[role="dialog"]');
          await page.evaluate(SETTLED);
          expect
            .soft(
              hidesBehind(await page.evaluate(seeThroughProbe('[role="dialog"]'))),
              `manage drawer at ${width}`,
            )
            .toBe(true);
          await page.keyboard.press('Escape');

          await page.goto(`${APP_ORIGIN}/recordings`);
          await page.waitForSelector(
            'table[aria-label="Recordings"] button[aria-label^="Play recording from"]',
            {
              timeout: 30_000,
            },
          );
          expect
            .soft(await problems(page, columnsProbe('Recordings', ['Actions'])), `recordings at ${width}`)
            .toEqual([]);
          await page.screenshot({ path: layoutShot('desktop', `recordings-${width}`) });
        }

        await page.goto(`${APP_ORIGIN}/messages`);
        await clickText(page, '[aria-label^="Conversation with"] button', 'Insert emoji');
        await page.waitForSelector('[aria-label="Emoji"]');
        expect
          .soft(hidesBehind(await page.evaluate(seeThroughProbe('[aria-label="Emoji"]'))), 'emoji picker')
          .toBe(true);
        // The emoji are drawn in the colour font the console ships, not as empty boxes.
        expect
          .soft(await page.evaluate(LOADED_FONTS), 'fonts with the emoji picker open')
          .toContain('Twemoji');
        await page.keyboard.press('Escape');

        const footnotes = ['dashboard accounts', 'can sign in', 'access revoked', 'tenants'];
        for (const width of [420, 1440]) {
          await page.setViewport({ width, height: 900 });
          await page.goto(`${APP_ORIGIN}/admins`);
          await page.waitForFunction(
            `document.querySelector('main').innerText.includes('dashboard accounts')`,
          );
          expect
            .soft(await problems(page, tilesProbe(footnotes)), `administrators' tiles at ${width}`)
            .toEqual([]);
          await page.screenshot({ path: layoutShot('desktop', `admins-${width}`) });
        }
      } finally {
        await clearViewport(page);
      }
    },
  );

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
