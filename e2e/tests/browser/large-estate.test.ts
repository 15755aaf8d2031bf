// Ten thousand workstations: the console signs in, searches and acts on a row with only the rows on screen
// drawn, and the table still tells assistive technology how many rows there are.
import { describe, expect } from 'vitest';
import { applyTheme, seriousViolations } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { superAdmin } from '../../src/sim.ts';

const SIZE = 10_000;
// Ten thousand rows are searched and drawn on a machine that runs other test files beside this one:
// waits are generous, what is waited for is exact.
const SLOW = { timeout: 30_000 };

describe('a large estate (browser)', () => {
  test.override({ estateSize: SIZE, bypassCsp: true });

  test(
    'signs in, searches both lists and opens a row’s delete dialog',
    { timeout: 180_000 },
    async ({ page, consoleUrl }) => {
      const admin = await superAdmin();
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Dashboard').waitFor({ timeout: 60_000 });
      const insights = page.getByRole('region', { name: 'System Intelligence' });
      await insights
        .getByText(new RegExp(` of ${SIZE} VMs are currently connected`))
        .waitFor({ timeout: 60_000 });

      // Only the cards on screen are drawn, each telling its place in the whole list.
      const grid = page.getByRole('region', { name: 'Virtual Machines' });
      const drawn = await grid.getByRole('listitem').count();
      expect(drawn).toBeGreaterThan(0);
      expect(drawn).toBeLessThan(200);
      await expect
        .poll(() => grid.getByRole('listitem').first().getAttribute('aria-setsize'), SLOW)
        .toBe(String(SIZE));

      const search = page.getByRole('searchbox', { name: 'Search VMs or employees' });
      await search.fill('eng-ws-001');
      // The generated Engineering machines numbered 101, 111, … 191.
      await grid.getByText('— 10 results for "eng-ws-001"').waitFor(SLOW);
      expect(await grid.getByRole('article').count()).toBe(10);

      await page
        .getByRole('navigation', { name: 'Sections' })
        .getByRole('button', { name: 'Virtual Machines' })
        .click();
      await sectionTitle(page, 'Virtual Machines').waitFor(SLOW);
      const table = page.getByRole('table', { name: 'Virtual machines' });
      await page.getByText(`Showing ${SIZE} of ${SIZE} virtual machines`).waitFor({ timeout: 60_000 });
      expect(await table.getAttribute('aria-rowcount')).toBe(String(SIZE + 1));
      expect(await table.locator('tbody tr[aria-rowindex]').count()).toBeLessThan(100);

      // The arrow keys reach rows that were not drawn yet.
      const firstDetails = table.getByRole('button', { name: 'Details' }).first();
      await firstDetails.focus();
      for (let i = 0; i < 40; i++) await page.keyboard.press('ArrowDown');
      // A row scrolled into view is drawn and focused on the next frame, which a busy machine delays.
      await expect
        .poll(
          () => page.evaluate(() => document.activeElement?.closest('tr')?.getAttribute('aria-rowindex')),
          SLOW,
        )
        .toBe('42');

      for (const theme of ['light', 'dark'] as const) {
        await applyTheme(page, theme);
        expect(await seriousViolations(page, 'main'), theme).toEqual([]);
      }

      await search.fill('eng-ws-00101');
      await page.getByText(`Showing 1 of ${SIZE} virtual machines`).waitFor(SLOW);
      const row = table.locator('tbody tr', { hasText: 'ENG-WS-00101' });
      await row.getByRole('button', { name: 'Delete' }).click();
      const dialog = page.getByRole('alertdialog').or(page.getByRole('dialog'));
      await dialog.getByText('Delete machine').waitFor(SLOW);
      await expect.poll(() => dialog.textContent(), SLOW).toContain('ENG-WS-00101');
      await dialog.getByRole('button', { name: 'Cancel' }).click();
      await dialog.waitFor({ state: 'detached' });
    },
  );
});
