// Administrator sessions in the browser: the landing section of each role, sign-out, the restore after a
// reload (marker plus refresh cookie, cross-origin) and the expiry path when the refresh is refused.
import { describe, expect } from 'vitest';
import { test } from '../../src/browser.ts';
import {
  hadSessionMarker,
  sectionTitle,
  signInForm,
  signOutFromMenu,
  submitSignIn,
  welcomePanel,
} from '../../src/consolePage.ts';
import { account } from '../../src/sim.ts';

const LANDINGS = [
  { role: 'SuperAdministrator', section: 'Dashboard', path: '/' },
  { role: 'Administrator', section: 'Dashboard', path: '/' },
  { role: 'ReadOnlyMonitor', section: 'Employees', path: '/employees' },
];

describe('administrator session (browser)', () => {
  test.for(LANDINGS)('a $role lands on $section', async ({ role, section, path }, { page, consoleUrl }) => {
    const who = await account(
      (a) => a.role === role && a.status === 'Active' && !a.totpSecret && !a.mustChangePassword,
      `active ${role}`,
    );
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, who.email, who.password);
    await sectionTitle(page, section).waitFor();
    expect(new URL(page.url()).pathname).toBe(path);
    expect(await hadSessionMarker(page)).toBe('1');
  });

  test('signing out returns to the sign-in page and forgets the session', async ({ page, consoleUrl }) => {
    const admin = await account((a) => a.role === 'SuperAdministrator' && !a.totpSecret, 'super admin');
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Dashboard').waitFor();

    await signOutFromMenu(page);
    await welcomePanel(page).waitFor();
    expect(await hadSessionMarker(page)).toBeNull();
    // The refresh cookie was revoked too: a reload stays signed out.
    await page.reload();
    await welcomePanel(page).waitFor();
    expect(await sectionTitle(page, 'Dashboard').count()).toBe(0);
  });

  test('a reload restores the session through the refresh cookie', async ({ page, consoleUrl }) => {
    const admin = await account((a) => a.role === 'SuperAdministrator' && !a.totpSecret, 'super admin');
    await page.goto(consoleUrl('/vms'));
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Virtual Machines').waitFor();

    const refreshes: number[] = [];
    page.on('response', (r) => {
      if (r.url().endsWith('/api/auth/refresh')) refreshes.push(r.status());
    });
    await page.reload();
    await sectionTitle(page, 'Virtual Machines').waitFor();
    expect(refreshes).toEqual([200]);
    expect(await signInForm(page).submit.count()).toBe(0);
  });

  test('without the marker the console opens on the sign-in page and calls nothing', async ({
    page,
    consoleUrl,
  }) => {
    const admin = await account((a) => a.role === 'SuperAdministrator' && !a.totpSecret, 'super admin');
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Dashboard').waitFor();
    await page.evaluate(() => window.localStorage.clear());
    // Leave first, so that the dashboard's own late calls are not counted.
    await page.goto('about:blank');

    const apiCalls: string[] = [];
    page.on('request', (r) => {
      if (r.url().includes('/api/')) apiCalls.push(r.url());
    });
    await page.goto(consoleUrl('/'));
    await welcomePanel(page).waitFor();
    expect(apiCalls.filter((u) => !u.includes('/api/auth/sso/connections'))).toEqual([]);
  });

  test('a refused refresh ends in the session-expired notice', async ({ page, consoleUrl }) => {
    const admin = await account((a) => a.role === 'SuperAdministrator' && !a.totpSecret, 'super admin');
    await page.goto(consoleUrl('/'));
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Dashboard').waitFor();

    // The marker stays but the cookie is gone: the restore meets 401 and the refresh is refused.
    await page.context().clearCookies();
    await page.reload();
    await page.getByText('Your session expired — please sign in again.').waitFor();
    await welcomePanel(page).waitFor();
    expect(await hadSessionMarker(page)).toBeNull();
  });
});
