// The own account from the profile menu: a pending password change finished from the banner's menu,
// and two-factor enrolment followed by sign-ins with an authenticator code and with a recovery code.
// The new dialogs are checked with axe-core in both themes on the way.
import { TOTP } from 'otpauth';
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import {
  sectionTitle,
  signInForm,
  signOutFromMenu,
  submitSignIn,
  welcomePanel,
} from '../../src/consolePage.ts';
import { account } from '../../src/sim.ts';

function codeAt(secret: string, timestamp: number): string {
  return new TOTP({ secret, digits: 6, period: 30, algorithm: 'SHA1' }).generate({ timestamp });
}

async function openEntry(page: Page, entry: string): Promise<void> {
  await page.getByRole('button', { name: 'Profile menu' }).click();
  await page.getByRole('menuitem', { name: entry }).click();
}

async function expectAccessibleInBothThemes(page: Page): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, '[role="dialog"]'), theme).toEqual([]);
  }
}

describe('own profile (browser)', () => {
  test(
    'an administrator with a temporary password changes it from the menu and reaches the dashboard',
    { timeout: 150_000 },
    async ({ page, consoleUrl }) => {
      const admin = await account(
        (a) => a.kind === 'admin' && a.status === 'Active' && !!a.mustChangePassword && !a.totpSecret,
        'administrator who must change the password',
      );
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      const banner = page.getByText('Password change required');
      await banner.waitFor();

      await openEntry(page, 'Change Password');
      const dialog = page.getByRole('dialog');
      await settled(dialog);
      await dialog.getByLabel('CURRENT PASSWORD').fill(admin.password);
      await dialog.getByLabel('NEW PASSWORD').fill('Fresh-Start-2026');
      await dialog.getByLabel('CONFIRM PASSWORD').fill('Fresh-Start-2026');
      await expectAccessibleInBothThemes(page);
      await dialog.getByRole('button', { name: 'Update Password' }).click();
      await dialog.getByText('Password Updated!').waitFor();
      await dialog.getByRole('button', { name: 'Close' }).click();

      await banner.waitFor({ state: 'detached' });
      await sectionTitle(page, 'Dashboard').waitFor();
      // The estate loads now that nothing is pending.
      await expect.poll(() => page.getByText('Could not load virtual machines').count()).toBe(0);

      await signOutFromMenu(page);
      await welcomePanel(page).waitFor();
      await submitSignIn(page, admin.email, 'Fresh-Start-2026');
      await sectionTitle(page, 'Dashboard').waitFor();
      expect(await page.getByText('Password change required').count()).toBe(0);
    },
  );

  test(
    'enrols two-factor, then signs in with an authenticator code and with a recovery code',
    { timeout: 150_000 },
    async ({ page, consoleUrl }) => {
      const admin = await account(
        (a) =>
          a.kind === 'admin' &&
          a.role === 'SuperAdministrator' &&
          a.status === 'Active' &&
          !a.totpSecret &&
          !a.mustChangePassword,
        'super admin without two-factor',
      );
      await page.goto(consoleUrl('/'));
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Dashboard').waitFor();

      await openEntry(page, 'Two-Factor Auth');
      const dialog = page.getByRole('dialog', { name: 'Two-Factor Authentication' });
      await dialog.getByText('Not enabled').waitFor();
      await settled(dialog);
      await dialog.getByRole('button', { name: 'Enable two-factor authentication' }).click();
      await dialog.getByRole('img', { name: 'QR code of the setup key' }).waitFor();
      await expectAccessibleInBothThemes(page);
      const secret = ((await dialog.getByTestId('mfa-setup-key').textContent()) ?? '').replace(/\s+/g, '');
      expect(secret).toMatch(/^[A-Z2-7]{16,}$/);
      const enrolledAt = Date.now();
      await dialog.getByLabel('Verification code').fill(codeAt(secret, enrolledAt));
      await dialog.getByRole('button', { name: 'Verify & enable' }).click();
      await dialog.getByText('Save your recovery codes').waitFor();
      const codes = ((await dialog.locator('pre').textContent()) ?? '').split('\n').filter(Boolean);
      expect(codes.length).toBeGreaterThan(1);
      await expectAccessibleInBothThemes(page);
      await dialog.getByRole('button', { name: 'Close' }).click();

      // The enrolment spent this period's code; the next period's is accepted once.
      await signOutFromMenu(page);
      await welcomePanel(page).waitFor();
      await submitSignIn(page, admin.email, admin.password);
      const form = signInForm(page);
      await form.code.fill(codeAt(secret, enrolledAt + 30_000));
      await form.verify.click();
      await sectionTitle(page, 'Dashboard').waitFor();

      await signOutFromMenu(page);
      await welcomePanel(page).waitFor();
      await submitSignIn(page, admin.email, admin.password);
      await form.code.fill(codes[0]!);
      await form.verify.click();
      await sectionTitle(page, 'Dashboard').waitFor();

      await openEntry(page, 'Two-Factor Auth');
      await dialog.getByText(`${codes.length - 1} recovery codes left`).waitFor();
    },
  );
});
