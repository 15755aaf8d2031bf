// Media pages in a browser: the save panel says saving needs the desktop app and shows the service's
// status; the retention dialog's editors pass axe in both themes, a shortening asks for confirmation
// with its impact, and a monitor without the permission only views.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { account, asSuperAdmin, superAdmin } from '../../src/sim.ts';

async function expectAccessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), theme).toEqual([]);
  }
}

describe('media retention (browser)', () => {
  test(
    'the save panel explains the desktop app; retention asks before deleting at once',
    { timeout: 150_000 },
    async ({ page, consoleUrl }) => {
      // Something saved and old, so a shorter period has an impact.
      const [shot] = (
        await asSuperAdmin<{ items: { kind: string; key: string; sizeBytes: number; sha256: string }[] }>(
          'GET',
          '/api/media-archive/pending?kind=Screenshot&limit=3',
        )
      ).items;
      await asSuperAdmin('POST', '/api/media-archive/receipts', {
        deviceName: 'OFFICE-PC',
        items: [{ kind: shot!.kind, key: shot!.key, sizeBytes: shot!.sizeBytes, sha256: shot!.sha256 }],
      });

      const admin = await superAdmin();
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Dashboard').waitFor();
      await page.goto(consoleUrl('/screenshots'));
      const panel = page.getByRole('region', { name: 'Save to this computer' });
      await panel.getByText('Saving is done by the Orvalis desktop app').waitFor();
      await panel.getByText(/Last saved: .* on OFFICE-PC\./).waitFor();
      await expectAccessibleInBothThemes(page, 'main');

      await page.getByRole('button', { name: /Auto delete after 24 hours/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Storage and retention' });
      await settled(dialog);
      expect(await dialog.getByRole('heading', { name: 'Recordings' }).count()).toBe(0);
      await dialog.getByRole('combobox', { name: 'Screenshots retention period' }).selectOption('custom');
      await dialog.getByRole('spinbutton', { name: 'Custom period' }).fill('1');
      await expectAccessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Save policy' }).click();
      const confirm = dialog.getByRole('button', { name: /^Save and delete \d/ });
      await confirm.waitFor();
      await dialog.getByText(/are already older than 1 hour\./).waitFor();
      await expectAccessibleInBothThemes(page, '[role="dialog"]');

      await dialog.getByRole('button', { name: 'Keep current policy' }).click();
      await confirm.waitFor({ state: 'detached' });
      const overview = await asSuperAdmin<{ screenshots: { hours: number } }>('GET', '/api/data-retention');
      expect(overview.screenshots.hours).toBe(24);
      await dialog.getByRole('button', { name: 'Save policy' }).click();
      await confirm.click();
      await dialog.getByText('Saved. Screenshots older than 1 hour are removed', { exact: false }).waitFor();
      await dialog.getByRole('button', { name: 'Close' }).click();
      await page.getByRole('button', { name: /Auto delete after 1 hour/ }).waitFor();
    },
  );

  test(
    'a monitor without the permission views the policies only',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const monitor = await account(
        (a) =>
          a.kind === 'admin' &&
          a.role === 'ReadOnlyMonitor' &&
          a.status === 'Active' &&
          !a.totpSecret &&
          !a.mustChangePassword,
        'read-only monitor',
      );
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, monitor.email, monitor.password);
      // A Read-Only Monitor's first section is Employees.
      await sectionTitle(page, 'Employees').waitFor();
      await page.goto(consoleUrl('/recordings'));
      await page.getByRole('button', { name: /Auto delete/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Storage and retention' });
      await dialog.getByText('You can view these policies.', { exact: false }).waitFor();
      expect(await dialog.getByRole('button', { name: 'Save policy' }).count()).toBe(0);
      expect(await dialog.getByRole('switch', { name: 'Auto delete recordings' }).isDisabled()).toBe(true);
      await expectAccessibleInBothThemes(page, '[role="dialog"]');
    },
  );
});
