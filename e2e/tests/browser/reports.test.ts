// What the agents report, end to end: an install approved from the drawer's Software tab and the frame's
// pending alert dropping at once, a report generated for a day of seeded activity, a categorisation rule
// that turns an application productive and changes the figures, and the Orvin AI panel. The drawer tabs,
// the Analytics page and the panel are checked with axe-core in both themes.
import type { Locator, Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, sim, superAdmin } from '../../src/sim.ts';

async function signIn(page: Page, url: string, section: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, section).waitFor();
}

async function expectAccessible(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), theme).toEqual([]);
  }
}

/** The number of installs the notifications panel says are waiting (0 when it names none). */
async function pendingAlertCount(page: Page): Promise<number> {
  await page.getByRole('button', { name: /notification/i }).click();
  const panel = page.getByRole('dialog', { name: 'Notifications' });
  await panel.waitFor();
  const text = (await panel.textContent()) ?? '';
  await page.keyboard.press('Escape');
  await panel.waitFor({ state: 'detached' });
  const match = /(\d+) installs? (?:is|are) waiting for your approval/.exec(text);
  return match ? Number(match[1]) : 0;
}

async function openDrawerTab(page: Page, vmName: string, tab: string): Promise<Locator> {
  const row = page
    .getByRole('table', { name: 'Virtual machines' })
    .getByRole('row')
    .filter({ hasText: vmName });
  await row.getByRole('button', { name: 'Details' }).click();
  const drawer = page.getByRole('dialog', { name: `${vmName} details` });
  await settled(drawer);
  await drawer.getByRole('tab', { name: tab }).click();
  return drawer;
}

describe('what the agents report (browser)', () => {
  test(
    'approving an install in the Software tab drops the frame’s pending alert at once',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe')!;
      await sim.holdInstall(vm.id, 'FigmaSetup.exe');
      await signIn(page, consoleUrl('/vms'), 'Virtual Machines');
      await expect.poll(() => pendingAlertCount(page), { timeout: 20_000 }).toBeGreaterThan(0);
      const before = await pendingAlertCount(page);

      const drawer = await openDrawerTab(page, vm.name, 'Software');
      const card = drawer.getByRole('listitem').filter({ hasText: 'FigmaSetup.exe' });
      await card.getByRole('img', { name: 'What was being installed' }).waitFor();
      await drawer.getByRole('region', { name: /^Installed apps \(\d+\)$/ }).waitFor();
      await expectAccessible(page, '[role="dialog"]');

      await card.getByRole('button', { name: 'Approve' }).click();
      await card.waitFor({ state: 'detached' });
      // The installed list does not change until the tab reads it again; the frame's count does at once.
      await page.keyboard.press('Escape');
      await drawer.waitFor({ state: 'detached' });
      // Well inside the frame's 15-second poll.
      await expect.poll(() => pendingAlertCount(page), { timeout: 10_000 }).toBe(before - 1);
    },
  );

  test(
    'generates the report of a day with seeded activity',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe')!;
      await signIn(page, consoleUrl('/vms'), 'Virtual Machines');
      const drawer = await openDrawerTab(page, vm.name, 'Report');
      const day = drawer.getByLabel('DAY');
      const today = await page.evaluate(() => {
        const d = new Date();
        return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      });
      expect(await day.inputValue()).toBe(today);

      // Yesterday has activity but no report yet (the seed writes the days before it).
      const yesterday = new Date(Date.now() - 86_400_000).toISOString().slice(0, 10);
      await day.fill(yesterday);
      await drawer.getByText('No report for this day yet').waitFor();
      await drawer.getByRole('button', { name: 'Generate report' }).click();
      const summary = drawer.getByRole('region', { name: 'End-of-day summary' });
      await summary.getByText('Template').waitFor();
      expect(await summary.textContent()).toMatch(/was tracked for \d+h( \d+m)? on /);
      await drawer.getByRole('region', { name: 'TOP APPLICATIONS' }).getByRole('listitem').first().waitFor();
      await drawer.getByRole('button', { name: 'Regenerate' }).waitFor();
      await expectAccessible(page, '[role="dialog"]');
    },
  );

  test(
    'a rule that makes an application productive changes the figures; the Orvin AI panel opens',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      await signIn(page, consoleUrl('/analytics'), 'Analytics');
      const productive = page.getByRole('region', { name: 'Productive', exact: true });
      await productive.waitFor();
      const before = await productive.textContent();
      const rules = page.getByRole('region', { name: 'What counts as productive' });
      await expectAccessible(page, 'main');

      // Nothing in the seeded rules covers notepad, so its time is uncategorised until now.
      await rules.getByRole('textbox', { name: 'Pattern' }).fill('notepad');
      await rules.getByRole('combobox', { name: 'Category' }).selectOption('Productive');
      await rules.getByRole('button', { name: 'Add rule' }).click();
      await rules.getByRole('button', { name: 'Delete rule notepad' }).waitFor();
      await expect.poll(() => productive.textContent()).not.toBe(before);

      const total = (await allVms()).length;
      await page.getByRole('button', { name: 'Orvin AI' }).click();
      const panel = page.getByRole('complementary', { name: 'Orvin AI' });
      await settled(panel);
      await panel.getByText('SYSTEM SNAPSHOT').waitFor();
      const enrolled = panel
        .getByText('Total enrolled', { exact: true })
        .locator('xpath=following-sibling::dd');
      expect(await enrolled.textContent()).toBe(String(total));
      await expectAccessible(page, 'aside[aria-label="Orvin AI"]');
      await panel.getByRole('button', { name: 'Close Orvin AI' }).click();
      await panel.waitFor({ state: 'detached' });
    },
  );
});
