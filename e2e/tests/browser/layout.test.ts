// The frame at every width: the top bar's controls stay inside the window, nothing scrolls the page
// sideways, the top bar and the sidebar stay put while the page scrolls, and the machines table keeps
// its actions in view from 1024 pixels up. Tables keep a row's status and actions in view, the
// workstation drawer's tabs and the counter tiles lay out, and panels over content hide what is behind.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import {
  FRAME_PROBE,
  LAYOUT_PAGES,
  LOADED_FONTS,
  LAYOUT_WIDTHS,
  layoutShot,
  PAGE_READY,
  restingPage,
  PAGE_WIDTHS,
  VM_TABLE_PROBE,
  columnsProbe,
  DRAWER_TABS_PROBE,
  hidesBehind,
  seeThroughProbe,
  tilesProbe,
  type FrameReport,
  type TableReport,
} from '../../src/layout.ts';
import { superAdmin } from '../../src/sim.ts';

const welcomed = (page: Page) => page.getByRole('heading', { name: /^Welcome back, / });

async function frameAt(page: Page, name: string): Promise<FrameReport> {
  const report = (await page.evaluate(FRAME_PROBE)) as FrameReport;
  await page.screenshot({ path: layoutShot('browser', name) });
  return report;
}

describe('layout (browser)', () => {
  test(
    'the frame fits every width and stays in place',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      const admin = await superAdmin();
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await welcomed(page).waitFor();

      for (const width of LAYOUT_WIDTHS) {
        await page.setViewportSize({ width, height: 900 });
        await page.goto(consoleUrl('/'));
        await welcomed(page).waitFor();
        // The machine cards make the page taller than the window; the greeting comes before them.
        await page.locator('main [role="listitem"][aria-setsize]').first().waitFor();
        const dashboard = await frameAt(page, `dashboard-${width}`);
        expect(dashboard, `dashboard at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        expect(dashboard.scrolled, `dashboard at ${width} is taller than the window`).toBeGreaterThan(0);
        expect([dashboard.barTop, dashboard.sideTop ?? 0], `top bar and sidebar at ${width}`).toEqual([0, 0]);

        await page.goto(consoleUrl('/vms'));
        await sectionTitle(page, 'Virtual Machines').waitFor();
        await page.getByRole('table', { name: 'Virtual machines' }).getByRole('button').first().waitFor();
        if (width === 1440) {
          // Drawn in the packaged typefaces, with no font host to reach.
          expect(await page.evaluate(LOADED_FONTS)).toEqual(
            expect.arrayContaining(['Inter Variable', 'JetBrains Mono Variable']),
          );
        }
        const vms = await frameAt(page, `vms-${width}`);
        expect(vms, `virtual machines at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        const table = (await page.evaluate(VM_TABLE_PROBE)) as TableReport;
        expect(table.rows).toBeGreaterThan(0);
        expect(table.wrappedNames, `names at ${width}`).toEqual([]);
        if (width >= 1024) expect(table.hiddenActions, `actions at ${width}`).toEqual([]);
      }
    },
  );

  test(
    'tables keep status and actions, the drawer its tabs, tiles their lines; panels over content hide it',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      const admin = await superAdmin();
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await welcomed(page).waitFor();
      const problems = (script: string) => page.evaluate(script) as Promise<string[]>;

      for (const width of [1024, 1440]) {
        await page.setViewportSize({ width, height: 900 });
        await page.goto(consoleUrl('/vms'));
        const machines = page.getByRole('table', { name: 'Virtual machines' });
        await machines.getByRole('button', { name: 'Details' }).first().waitFor();
        expect
          .soft(
            await problems(columnsProbe('Virtual machines', ['Status', 'Actions'])),
            `machines at ${width}`,
          )
          .toEqual([]);
        // The drawer: every tab in view, and the last tab's panel right under the strip.
        await machines.getByRole('button', { name: 'Details' }).first().click();
        const drawer = page.getByRole('dialog', { name: / details$/ });
        await settled(drawer);
        await drawer.getByRole('tab', { name: 'Report' }).click();
        await drawer.locator('[role="tabpanel"]:not([hidden])').waitFor();
        expect.soft(await problems(DRAWER_TABS_PROBE), `drawer at ${width}`).toEqual([]);
        await page.screenshot({ path: layoutShot('browser', `drawer-report-${width}`) });
        await page.keyboard.press('Escape');

        await page.goto(consoleUrl('/employees'));
        const accounts = page.getByRole('table', { name: 'Employee accounts' });
        await accounts
          .getByRole('button', { name: /^Delete / })
          .first()
          .waitFor();
        expect
          .soft(
            await problems(columnsProbe('Employee accounts', ['Status', 'Actions'])),
            `accounts at ${width}`,
          )
          .toEqual([]);
        await accounts
          .getByRole('button', { name: /^Manage / })
          .first()
          .click();
        const manage = page.getByRole('dialog', { name: /^Manage / });
        await settled(manage);
        expect
          .soft(
            hidesBehind(await page.evaluate(seeThroughProbe('[role="dialog"]'))),
            `manage drawer at ${width}`,
          )
          .toBe(true);
        await page.keyboard.press('Escape');

        await page.goto(consoleUrl('/recordings'));
        const recordings = page.getByRole('table', { name: 'Recordings' });
        await recordings
          .getByRole('button', { name: /^Play / })
          .first()
          .waitFor({ timeout: 30_000 });
        expect
          .soft(await problems(columnsProbe('Recordings', ['Actions'])), `recordings at ${width}`)
          .toEqual([]);
        await page.screenshot({ path: layoutShot('browser', `recordings-${width}`) });
      }

      await page.goto(consoleUrl('/messages'));
      await page
        .getByRole('region', { name: /^Conversation with / })
        .getByRole('button', { name: 'Insert emoji' })
        .click();
      await page
        .getByRole('menu', { name: 'Emoji' })
        .or(page.locator('[aria-label="Emoji"]'))
        .first()
        .waitFor();
      expect
        .soft(hidesBehind(await page.evaluate(seeThroughProbe('[aria-label="Emoji"]'))), 'emoji picker')
        .toBe(true);
      // The emoji are drawn in the colour font the console ships, not as empty boxes.
      expect.soft(await page.evaluate(LOADED_FONTS), 'fonts with the emoji picker open').toContain('Twemoji');
      await page.keyboard.press('Escape');

      const footnotes = ['dashboard accounts', 'can sign in', 'access revoked', 'tenants'];
      for (const width of [420, 1440]) {
        await page.setViewportSize({ width, height: 900 });
        await page.goto(consoleUrl('/admins'));
        await page.getByText('dashboard accounts').waitFor();
        expect.soft(await problems(tilesProbe(footnotes)), `administrators' tiles at ${width}`).toEqual([]);
        await page.screenshot({ path: layoutShot('browser', `admins-${width}`) });
      }
    },
  );

  test('at 420 px the search unfolds over the bar and the notifications stay inside the window', async ({
    page,
    consoleUrl,
  }) => {
    const admin = await superAdmin();
    await page.setViewportSize({ width: 420, height: 900 });
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    await welcomed(page).waitFor();
    const bar = page.getByRole('banner');

    await bar.getByRole('button', { name: 'Search VMs or employees' }).click();
    const field = bar.getByRole('searchbox', { name: 'Search VMs or employees' });
    await expect.poll(() => field.evaluate((el) => el === document.activeElement)).toBe(true);
    await field.fill('zzz-no-such-machine');
    await page.getByText('No VMs found').waitFor();
    await bar.getByRole('button', { name: 'Close search' }).click();
    // Folded again, the search stays in force.
    await page.getByText('No VMs found').waitFor();
    expect(await bar.getByRole('searchbox').count()).toBe(0);

    await bar.getByRole('button', { name: /notification/ }).click();
    const panel = page.getByRole('dialog', { name: 'Notifications' });
    await panel.waitFor();
    const box = (await panel.boundingBox())!;
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(420);
    expect((await page.evaluate(FRAME_PROBE)) as FrameReport).toMatchObject({ outside: [], overflow: 0 });
    await page.screenshot({ path: layoutShot('browser', 'notifications-420') });
    await page.keyboard.press('Escape');

    // The theme toggle lives in the "More" menu at this width.
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    const before = await theme();
    await bar.getByRole('button', { name: 'More' }).click();
    await page.getByRole('menuitem', { name: /Switch to (light|dark) mode/ }).click();
    expect(await theme()).toBe(before === 'dark' ? 'light' : 'dark');
    await page.screenshot({ path: layoutShot('browser', 'theme-420') });
  });

  test(
    'each page fits the window at 420, 1024 and 1440 px',
    { timeout: 480_000 },
    async ({ page, consoleUrl }) => {
      const admin = await superAdmin();
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await welcomed(page).waitFor();
      for (const width of PAGE_WIDTHS) {
        await page.setViewportSize({ width, height: 900 });
        for (const [path, title] of LAYOUT_PAGES) {
          await page.goto(consoleUrl(path));
          await sectionTitle(page, title).waitFor({ timeout: 30_000 });
          // A page whose lists never finish loading is still checked: what it shows must fit.
          await page.waitForFunction(PAGE_READY, undefined, { timeout: 20_000 }).catch(() => undefined);
          const report = await restingPage((script) => page.evaluate(script));
          await page.screenshot({ path: layoutShot('browser', `page${path.replace('/', '-')}-${width}`) });
          expect
            .soft(report, `${title} at ${width}`)
            .toMatchObject({ width, overflow: 0, outside: [], lostHeadings: [] });
          expect
            .soft(report.headings, `${title} at ${width} shows its headings (on screen: ${report.shows})`)
            .toBeGreaterThan(1);
        }
        // Analytics with the Orvin AI panel open beside it.
        await page.goto(consoleUrl('/analytics'));
        await sectionTitle(page, 'Analytics').waitFor({ timeout: 30_000 });
        await page.getByRole('banner').getByRole('button', { name: 'Orvin AI' }).click();
        const orvin = page.getByRole('complementary', { name: 'Orvin AI' });
        await orvin.waitFor();
        await settled(orvin);
        const report = await restingPage((script) => page.evaluate(script));
        await page.screenshot({ path: layoutShot('browser', `page-orvin-${width}`) });
        expect
          .soft(report, `Orvin AI at ${width}`)
          .toMatchObject({ width, overflow: 0, outside: [], lostHeadings: [] });
      }
    },
  );
});
