// The one sign-in form: an authenticator code (computed here), a wrong code, single sign-on through the
// stand-in's provider page, and an employee who lands in the portal.
import { TOTP } from 'otpauth';
import { describe, expect } from 'vitest';
import { test } from '../../src/browser.ts';
import {
  hadSessionMarker,
  sectionTitle,
  signInForm,
  submitSignIn,
  welcomePanel,
} from '../../src/consolePage.ts';
import { account, superAdmin } from '../../src/sim.ts';

const totpAdmin = () =>
  account((a) => a.kind === 'admin' && !!a.totpSecret && a.status === 'Active', 'admin with TOTP');

function codeFor(secret: string): string {
  return new TOTP({ secret, digits: 6, period: 30, algorithm: 'SHA1' }).generate();
}

describe('sign-in form (browser)', () => {
  test('an administrator with an authenticator signs in with the code', async ({ page, consoleUrl }) => {
    const admin = await totpAdmin();
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    const form = signInForm(page);
    await page.getByRole('heading', { name: "Verify it's you" }).waitFor();
    // The code step asks; nothing is stored yet.
    expect(await hadSessionMarker(page)).toBeNull();
    await form.code.fill(codeFor(admin.totpSecret!));
    await form.verify.click();
    await sectionTitle(page, 'Dashboard').waitFor();
    expect(await hadSessionMarker(page)).toBe('1');
  });

  test('a wrong code keeps the code step and shows an error', async ({ page, consoleUrl }) => {
    const admin = await totpAdmin();
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    const form = signInForm(page);
    await form.code.waitFor();
    const good = codeFor(admin.totpSecret!);
    const wrong = String((Number(good) + 500_000) % 1_000_000).padStart(6, '0');
    await form.code.fill(wrong);
    await form.verify.click();
    const alert = page.getByRole('alert');
    await alert.waitFor();
    expect((await alert.textContent())?.trim()).not.toBe('');
    expect(await form.verify.isEnabled()).toBe(true);
    expect(await hadSessionMarker(page)).toBeNull();
    expect(await sectionTitle(page, 'Dashboard').count()).toBe(0);
  });

  test('single sign-on goes through the provider page and back signed in', async ({ page, consoleUrl }) => {
    const admin = await superAdmin();
    await page.goto(consoleUrl('/'));
    const provider = page.getByRole('button', { name: /^Continue with / });
    await provider.click();
    await page.waitForURL((url) => url.pathname.includes('/sso/') && url.pathname.endsWith('/authorize'));
    await page.getByLabel('Email').fill(admin.email);
    await page.getByLabel('Password').fill(admin.password);
    await page.getByRole('button', { name: 'Sign in', exact: true }).click();
    await sectionTitle(page, 'Dashboard').waitFor();
    expect(new URL(page.url()).origin).toBe(new URL(consoleUrl()).origin);
    expect(new URL(page.url()).searchParams.has('sso')).toBe(false);
    expect(await hadSessionMarker(page)).toBe('1');
  });

  test('a cancelled single sign-on says so once', async ({ page, consoleUrl }) => {
    await page.goto(consoleUrl('/'));
    await page.getByRole('button', { name: /^Continue with / }).click();
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
    const message = page.getByText('Single sign-on did not complete. Please try again or use your password.');
    await message.waitFor();
    expect(new URL(page.url()).searchParams.has('sso')).toBe(false);
    await page.reload();
    await welcomePanel(page).waitFor();
    expect(await message.count()).toBe(0);
  });

  test('an employee signs in through the same form and lands in the portal', async ({ page, consoleUrl }) => {
    const employee = await account(
      (a) => a.kind === 'employee' && a.status === 'Active' && !a.mustChangePassword,
      'active employee',
    );
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, employee.email, employee.password);
    await page.waitForURL((url) => url.pathname === '/employee');
    // Already signed in there: the workspace, not the employee sign-in.
    await page.getByText(employee.email).waitFor();
    await page.getByRole('button', { name: 'Sign out' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Employee Portal' }).count()).toBe(0);
    expect(await hadSessionMarker(page)).toBeNull();
  });
});
