// The Employees section's portal accounts, end to end: an account created for a machine and its
// one-time password used in a second browser, a self-registration approved, and a signed-in employee
// disabled. The new page, dialogs and drawer are checked with axe-core in both themes on the way.
import { describe, expect } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { portalSignIn, portalSignInPanel } from '../../src/portalPage.ts';
import { account, allVms, asSuperAdmin, superAdmin } from '../../src/sim.ts';

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function openEmployees(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Employees').waitFor();
  await page.getByRole('table', { name: 'Employee accounts' }).waitFor();
}

async function secondPage(browser: Browser): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1200, height: 850 } });
  context.setDefaultTimeout(10_000);
  return context.newPage();
}

/** A machine that no active or waiting account holds. */
async function freeMachine(): Promise<{ id: string; name: string }> {
  const accounts = await asSuperAdmin<{ status: string; virtualMachineId: string | null }[]>(
    'GET',
    '/api/employee-accounts',
  );
  const taken = new Set(
    accounts
      .filter((a) => a.status === 'Active' || a.status === 'PendingApproval')
      .map((a) => a.virtualMachineId),
  );
  const vm = (await allVms()).find((v) => !taken.has(v.id));
  if (!vm) throw new Error('every machine already has an account');
  return vm;
}

describe('employee accounts (browser)', () => {
  test(
    'an account created for a machine hands over a password that the employee must replace at first sign-in',
    { timeout: 150_000 },
    async ({ page, browser, consoleUrl }) => {
      const vm = await freeMachine();
      await openEmployees(page, consoleUrl('/employees'));
      await accessibleInBothThemes(page, 'main');

      // A machine's activity drawer: its long body scrolls from the keyboard too.
      await page.getByRole('button', { name: 'Activity', exact: true }).first().click();
      const activity = page.getByRole('dialog', { name: /^Activity of / });
      await settled(activity);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await page.keyboard.press('Escape');

      await page.getByRole('button', { name: 'Add employee' }).click();
      const dialog = page.getByRole('dialog', { name: 'Add employee' });
      await settled(dialog);
      await dialog.getByRole('button', { name: 'Create account & generate password' }).click();
      await dialog.getByText('Name, email and a machine are all required.').waitFor();
      await dialog.getByLabel('FULL NAME').fill('Noor Haddad');
      await dialog.getByLabel('EMAIL').fill('noor.haddad@orvalis.test');
      await dialog.getByLabel('ASSIGNED MACHINE').selectOption(vm.id);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Create account & generate password' }).click();

      const password =
        (await dialog.getByRole('status', { name: 'Temporary password' }).textContent())?.trim() ?? '';
      expect(password).toMatch(/^[A-Za-z0-9]{16}$/);
      await dialog.getByText('Temporary password for Noor Haddad').waitFor();
      await accessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Done' }).click();
      const row = page.getByRole('row').filter({ hasText: 'noor.haddad@orvalis.test' });
      await row.getByText('temp password').waitFor();
      await row.getByText(vm.name).waitFor();

      // The employee, in a browser of their own.
      const portal = await secondPage(browser);
      await portal.goto(consoleUrl('/employee'));
      await portalSignIn(portal, 'noor.haddad@orvalis.test', password);
      await portal.getByRole('heading', { name: 'Choose your password' }).waitFor();
      await portal.getByLabel('Temporary password').fill(password);
      await portal.getByLabel('New password', { exact: true }).fill('Noor-Own-Choice-2026');
      await portal.getByLabel('Confirm new password').fill('Noor-Own-Choice-2026');
      await portal.getByRole('button', { name: 'Set password & continue' }).click();
      await portal.getByRole('button', { name: /Messages/ }).waitFor();
      await portal.context().close();

      // The console learns of it on its next load.
      await page.reload();
      await page.getByRole('table', { name: 'Employee accounts' }).waitFor();
      await expect
        .poll(() =>
          page
            .getByRole('row')
            .filter({ hasText: 'noor.haddad@orvalis.test' })
            .getByText('temp password')
            .count(),
        )
        .toBe(0);
    },
  );

  test(
    'a self-registration is approved from the manage drawer and can then sign in',
    { timeout: 120_000 },
    async ({ page, browser, consoleUrl }) => {
      const pending = await account(
        (a) => a.kind === 'employee' && a.status === 'PendingApproval',
        'pending employee',
      );
      await openEmployees(page, consoleUrl('/employees'));
      const row = page.getByRole('row').filter({ hasText: pending.email });
      await row.getByText('Pending approval').waitFor();
      await row.getByRole('button', { name: /^Manage / }).click();

      const drawer = page.getByRole('dialog', { name: /^Manage / });
      await settled(drawer);
      // The machine's guard panel is part of the drawer: checked once it has loaded.
      await drawer.getByRole('button', { name: 'Enforce (block)' }).waitFor();
      await accessibleInBothThemes(page, '[role="dialog"]');
      await drawer.getByRole('button', { name: 'Approve', exact: true }).click();
      const confirm = page.getByRole('dialog', { name: 'Approve account' });
      await settled(confirm);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await confirm.getByRole('button', { name: 'Approve', exact: true }).click();
      await drawer.getByText('Account approved.').waitFor();
      await drawer.getByRole('button', { name: 'Generate password' }).waitFor();
      await page.keyboard.press('Escape');
      await row.getByText('Active', { exact: true }).waitFor();

      const portal = await secondPage(browser);
      await portal.goto(consoleUrl('/employee'));
      await portalSignIn(portal, pending.email, pending.password);
      await portal.getByRole('button', { name: /Messages/ }).waitFor();
      await portal.context().close();
    },
  );

  test(
    'disabling a signed-in employee sends their next call to the sign-in',
    { timeout: 120_000 },
    async ({ page, browser, consoleUrl }) => {
      const employee = await account(
        (a) => a.kind === 'employee' && a.status === 'Active' && !a.mustChangePassword,
        'active employee',
      );
      const portal = await secondPage(browser);
      await portal.goto(consoleUrl('/employee'));
      await portalSignIn(portal, employee.email, employee.password);
      const messages = portal.getByRole('button', { name: /Messages/ });
      await messages.waitFor();

      await openEmployees(page, consoleUrl('/employees'));
      const row = page.getByRole('row').filter({ hasText: employee.email });
      await row.getByRole('button', { name: /^Manage / }).click();
      const drawer = page.getByRole('dialog', { name: /^Manage / });
      await drawer.getByRole('button', { name: 'Disable account' }).click();
      const confirm = page.getByRole('dialog', { name: 'Disable account' });
      await accessibleInBothThemes(page, '[role="dialog"]');
      await confirm.getByRole('button', { name: 'Disable account' }).click();
      await drawer.getByText('Account disabled.').waitFor();
      await drawer.getByText('This account is disabled and cannot sign in.', { exact: false }).waitFor();

      await messages.click();
      await portalSignInPanel(portal).waitFor();
      expect(await portal.evaluate(() => sessionStorage.getItem('kendrow.employee.token'))).toBeNull();
      await portal.context().close();
    },
  );
});
