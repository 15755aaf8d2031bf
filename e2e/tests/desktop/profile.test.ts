// The pending password change inside the real desktop host: the banner sends the administrator to the
// profile menu at the foot of the sidebar, the account dialog changes the password, and the console
// opens its data again; the new password then signs in.
import type { ElementHandle, Page } from 'puppeteer-core';
import { describe, expect } from 'vitest';
import { byRole, test } from '../../src/hostFixture.ts';
import { account } from '../../src/sim.ts';
import { submitHostSignIn } from '../../src/host.ts';

const NEW_PASSWORD = 'Fresh-Start-2026';

const bodyHas = (page: Page, text: string): Promise<boolean> =>
  page.evaluate((t: string) => document.body.innerText.includes(t), text);

async function openMenuEntry(page: Page, entry: string): Promise<void> {
  // A menu button: the older engine's accessibility tree calls its role a pop-up button, so by its label.
  await (await page.waitForSelector('button[aria-label="Profile menu"]'))!.click();
  await (await byRole(page, 'menuitem', entry))!.click();
}

async function fieldIn(dialog: ElementHandle<Element>, label: string): Promise<ElementHandle<Element>> {
  const field = await dialog.waitForSelector(`aria/${label}`);
  if (!field) throw new Error(`no field ${label} in the dialog`);
  return field;
}

describe('own profile (desktop host)', () => {
  test('an administrator with a temporary password changes it from the menu and reaches the dashboard', async ({
    page,
  }) => {
    const admin = await account(
      (a) => a.kind === 'admin' && a.status === 'Active' && !!a.mustChangePassword && !a.totpSecret,
      'administrator who must change the password',
    );
    await submitHostSignIn(page, admin.email, admin.password);
    await page.waitForFunction(() => document.body.innerText.includes('Password change required'));

    await openMenuEntry(page, 'Change Password');
    const dialog = (await page.waitForSelector('[role="dialog"]'))!;
    await (await fieldIn(dialog, 'CURRENT PASSWORD')).type(admin.password);
    await (await fieldIn(dialog, 'NEW PASSWORD')).type(NEW_PASSWORD);
    await (await fieldIn(dialog, 'CONFIRM PASSWORD')).type(NEW_PASSWORD);
    // Once nothing is pending, the estate loads again.
    const estateLoaded = page.waitForResponse(
      (r) => r.request().method() === 'GET' && new URL(r.url()).pathname === '/api/vms' && r.status() === 200,
      { timeout: 30_000 },
    );
    await (await byRole(page, 'button', 'Update Password'))!.click();
    await page.waitForFunction(() => document.body.innerText.includes('Password Updated!'));
    await (await dialog.waitForSelector('aria/Close[role="button"]'))!.click();

    await page.waitForFunction(() => !document.body.innerText.includes('Password change required'));
    await byRole(page, 'heading', 'Dashboard');
    await estateLoaded;
    expect(await bodyHas(page, 'Could not load virtual machines')).toBe(false);

    await openMenuEntry(page, 'Sign Out');
    await byRole(page, 'heading', 'Welcome back');
    await submitHostSignIn(page, admin.email, NEW_PASSWORD);
    await byRole(page, 'heading', 'Dashboard');
    expect(await bodyHas(page, 'Password change required')).toBe(false);
  }, 150_000);
});
