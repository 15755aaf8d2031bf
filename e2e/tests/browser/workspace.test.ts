// The employee's workspace against a live console: a break taken in the portal reaches the administrator
// as a toast and a notifications alert and leaves it again when it ends; withdrawing remote-control
// consent takes control off the next stream ticket; the search palette works by keyboard alone. Every
// workspace page is checked with axe-core in both themes.
import { describe, expect } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { applyTheme, seriousViolations } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { hubLive, sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { portalSignIn } from '../../src/portalPage.ts';
import { account, allVms, asSuperAdmin, superAdmin } from '../../src/sim.ts';

const TABS = ['Overview', 'My Activity', 'Messages', 'Schedule', 'Consent & Privacy', 'Profile'];

async function workspace(browser: Browser, url: string, email: string, password: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  // The portal runs beside a console in the same browser on a shared machine.
  context.setDefaultTimeout(20_000);
  const portal = await context.newPage();
  await portal.goto(url);
  await portalSignIn(portal, email, password);
  await portal.getByRole('heading', { level: 1, name: /^Hi, / }).waitFor();
  return portal;
}

async function accessibleInBothThemes(page: Page, what: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, 'body'), `${what} in ${theme}`).toEqual([]);
  }
}

async function notifications(page: Page): Promise<string> {
  await page.getByRole('button', { name: /notifications?$/i }).click();
  const panel = page.getByRole('dialog', { name: 'Notifications' });
  await panel.waitFor();
  const text = await panel.innerText();
  await page.keyboard.press('Escape');
  await panel.waitFor({ state: 'detached' });
  return text;
}

/** The names under the "on a break" alert; other alerts may name the same people. */
async function onBreakNames(page: Page): Promise<string> {
  const text = await notifications(page);
  return /(?:employee is|employees are) on a break\s*\n\s*([^\n]*)/.exec(text)?.[1] ?? '';
}

async function ticketFor(vmId: string): Promise<{ remoteControlPermitted: boolean }> {
  return asSuperAdmin('POST', `/api/vms/${encodeURIComponent(vmId)}/stream-ticket`, {
    displayId: null,
    qualityMode: null,
  });
}

describe('employee workspace (browser)', () => {
  test(
    'a break reaches the console and leaves it; every page passes axe in both themes',
    { timeout: 240_000 },
    async ({ page, browser, consoleUrl }) => {
      const jane = await account((a) => a.email === 'jane.doe@orvalis.test', 'Jane Doe');
      const portal = await workspace(browser, consoleUrl('/employee'), jane.email, jane.password);

      for (const tab of TABS) {
        await portal
          .getByRole('navigation', { name: 'Workspace' })
          .getByRole('button', { name: tab, exact: true })
          .click();
        await portal
          .getByRole('heading', { level: 1 })
          .filter({ hasText: tab === 'Overview' ? 'Hi,' : tab })
          .waitFor();
        // Let the panels finish loading so that their settled state is what is checked.
        await expect.poll(() => portal.getByText('Loading…').count()).toBe(0);
        await accessibleInBothThemes(portal, tab);
      }
      await applyTheme(portal, 'light');

      const admin = await superAdmin();
      const live = hubLive(page);
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Dashboard').waitFor();
      await live();
      expect(await onBreakNames(page)).not.toContain('Jane Doe');

      // The employee takes a 30-minute break from the Schedule tab.
      await portal
        .getByRole('navigation', { name: 'Workspace' })
        .getByRole('button', { name: 'Schedule' })
        .click();
      await portal.getByRole('radio', { name: '30m' }).check();
      // The toast lives for nine seconds: watch for it from the moment the break is taken.
      const toast = page.getByText('Jane Doe started a 30 min break').waitFor({ timeout: 20_000 });
      await portal.getByRole('button', { name: 'Take a Break' }).click();
      await toast;
      await page.getByText('Break started').first().waitFor();
      await expect.poll(() => onBreakNames(page), { timeout: 20_000 }).toContain('Jane Doe');

      await portal.getByText('You are on a break.').waitFor();
      await portal.getByText('of 30 min · screen keeps recording').waitFor();
      await portal.getByRole('button', { name: 'Status, 1 update' }).waitFor();
      await accessibleInBothThemes(portal, 'Schedule on a break');

      // The employee ends it: the console no longer counts Jane as on a break.
      await portal.getByRole('button', { name: 'End Break' }).click();
      await portal.getByText('You are currently working.').waitFor();
      await expect.poll(() => onBreakNames(page), { timeout: 20_000 }).not.toContain('Jane Doe');
      // The alert itself stays for the employees still on a break.
      expect(await onBreakNames(page)).not.toBe('');
      await portal.context().close();
    },
  );

  test(
    'by keyboard alone the palette reaches consent; a withdrawn consent takes control off the next ticket',
    { timeout: 180_000 },
    async ({ browser, consoleUrl }) => {
      const jane = await account((a) => a.email === 'jane.doe@orvalis.test', 'Jane Doe');
      const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe');
      expect(vm, 'Jane Doe has a machine').toBeDefined();
      expect((await ticketFor(vm!.id)).remoteControlPermitted).toBe(true);

      const portal = await workspace(browser, consoleUrl('/employee'), jane.email, jane.password);
      await portal.keyboard.press('Control+k');
      const field = portal.getByRole('combobox', { name: 'Search pages and actions' });
      expect(await field.evaluate((el) => el === document.activeElement)).toBe(true);
      await portal.keyboard.type('consent');
      const options = portal.getByRole('listbox').getByRole('option');
      await expect
        .poll(() => options.allInnerTexts())
        .toEqual([
          expect.stringContaining('Consent & Privacy'),
          expect.stringContaining('Withdraw or grant consent'),
        ]);
      await accessibleInBothThemes(portal, 'the open palette');
      await portal.keyboard.press('ArrowDown');
      await portal.keyboard.press('Enter');
      await portal.getByRole('heading', { level: 1, name: 'Consent & Privacy' }).waitFor();
      expect(await field.inputValue()).toBe('');

      // Escape closes a list opened again.
      await portal.keyboard.press('Control+k');
      await portal.getByRole('listbox').waitFor();
      await portal.keyboard.press('Escape');
      await portal.getByRole('listbox').waitFor({ state: 'detached' });

      const withdraw = portal.getByRole('button', { name: 'Withdraw remote control consent' });
      await withdraw.focus();
      await portal.keyboard.press('Enter');
      await portal.getByRole('button', { name: 'Grant remote control consent' }).waitFor();
      expect((await ticketFor(vm!.id)).remoteControlPermitted).toBe(false);
      await portal.context().close();
    },
  );
});
