// axe-core over every screen and dialog of the console, in both themes: no critical or serious
// violation. A new page or dialog joins by adding a row to SCREENS (who signs in, where, and how to
// bring it up).
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { account, allVms, superAdmin, type DemoAccount } from '../../src/sim.ts';

type Who = 'nobody' | 'superAdmin' | 'mustChangePassword';

interface Screen {
  name: string;
  who: Who;
  path: string;
  /** Window width, when not the default 1400. */
  width?: number;
  /** Brings the screen up and waits until it is drawn. */
  show: (page: Page) => Promise<void>;
}

const heading = (page: Page, name: string | RegExp) => page.getByRole('heading', { name }).first().waitFor();

async function openDialog(page: Page, role: 'dialog' | 'alertdialog' | 'menu', name?: string): Promise<void> {
  const dialog = page.getByRole(role, name ? { name } : undefined);
  await dialog.waitFor();
  await settled(dialog);
}

export const SCREENS: Screen[] = [
  { name: 'sign-in page', who: 'nobody', path: '/', show: (p) => p.getByLabel('Email address').waitFor() },
  {
    name: 'forgotten-password view',
    who: 'nobody',
    path: '/',
    show: async (p) => {
      await p.getByRole('button', { name: 'Forgot password?' }).click();
      await p.getByRole('button', { name: 'Send reset link' }).waitFor();
    },
  },
  {
    name: 'employee sign-in',
    who: 'nobody',
    path: '/employee',
    show: (p) => heading(p, 'Employee Portal'),
  },
  { name: 'dashboard', who: 'superAdmin', path: '/', show: (p) => heading(p, /^Welcome back, /) },
  {
    name: 'virtual machines',
    who: 'superAdmin',
    path: '/vms',
    show: (p) => p.getByRole('table', { name: 'Virtual machines' }).getByRole('button').first().waitFor(),
  },
  {
    name: 'add-VM wizard',
    who: 'superAdmin',
    path: '/vms',
    show: async (p) => {
      await p.getByRole('button', { name: 'Add VM', exact: true }).click();
      await openDialog(p, 'dialog', 'Add Virtual Machine');
    },
  },
  {
    name: 'delete-machine dialog',
    who: 'superAdmin',
    path: '/vms',
    show: async (p) => {
      await p
        .getByRole('table', { name: 'Virtual machines' })
        .getByRole('button', { name: 'Delete' })
        .first()
        .click();
      await openDialog(p, 'alertdialog', 'Delete machine');
    },
  },
  {
    name: 'activity logs',
    who: 'superAdmin',
    path: '/logs',
    show: (p) => sectionTitle(p, 'Activity Logs').waitFor(),
  },
  {
    name: 'analytics',
    who: 'superAdmin',
    path: '/analytics',
    show: (p) => sectionTitle(p, 'Analytics').waitFor(),
  },
  {
    name: 'notifications panel',
    who: 'superAdmin',
    path: '/',
    show: async (p) => {
      await p
        .getByRole('banner')
        .getByRole('button', { name: /notification/i })
        .click();
      await openDialog(p, 'dialog', 'Notifications');
    },
  },
  {
    name: 'profile menu',
    who: 'superAdmin',
    path: '/',
    show: async (p) => {
      await p.getByRole('button', { name: 'Profile menu' }).click();
      await openDialog(p, 'menu');
    },
  },
  {
    name: 'narrow window: navigation drawer',
    who: 'superAdmin',
    path: '/',
    width: 420,
    show: async (p) => {
      await p.getByRole('button', { name: 'Open navigation menu' }).click();
      await openDialog(p, 'dialog', 'Navigation');
    },
  },
  {
    name: 'narrow window: "More" menu',
    who: 'superAdmin',
    path: '/',
    width: 420,
    show: async (p) => {
      await p.getByRole('banner').getByRole('button', { name: 'More' }).click();
      await openDialog(p, 'menu');
    },
  },
  {
    name: 'password change required',
    who: 'mustChangePassword',
    path: '/',
    show: (p) => p.getByText('Password change required').waitFor(),
  },
  {
    name: 'stream window',
    who: 'superAdmin',
    path: 'stream',
    show: (p) => p.getByRole('button').first().waitFor(),
  },
];

async function signIn(page: Page, url: string, who: DemoAccount): Promise<void> {
  await page.goto(url);
  await submitSignIn(page, who.email, who.password);
  await page.getByRole('banner').waitFor();
}

async function streamPath(): Promise<string> {
  const vm = (await allVms()).find((v) => v.status === 'Connected') ?? (await allVms())[0]!;
  const query = new URLSearchParams({
    view: 'stream',
    vmId: vm.id,
    vmName: vm.name,
    employee: vm.employeeName,
  });
  return `/?${query.toString()}`;
}

describe('accessibility (browser)', () => {
  test.override({ bypassCsp: true });

  // A screen signs in, opens its page and checks it twice: beside another lane on a busy machine that
  // has taken over a minute.
  test.for(SCREENS)(
    '$name has no critical or serious violation in either theme',
    { timeout: 150_000 },
    async (screen, { page, consoleUrl }) => {
      if (screen.width) await page.setViewportSize({ width: screen.width, height: 900 });
      if (screen.who !== 'nobody') {
        const who =
          screen.who === 'superAdmin'
            ? await superAdmin()
            : await account(
                (a) => a.kind === 'admin' && a.status === 'Active' && !!a.mustChangePassword && !a.totpSecret,
                'administrator who must change the password',
              );
        await signIn(page, consoleUrl('/'), who);
      }
      const path = screen.path === 'stream' ? await streamPath() : screen.path;
      if (path !== '/' || screen.who === 'nobody') await page.goto(consoleUrl(path));
      await screen.show(page);

      const found: Record<string, string[]> = {};
      for (const theme of ['light', 'dark'] as const) {
        await applyTheme(page, theme);
        found[theme] = await seriousViolations(page, 'body');
      }
      expect(found).toEqual({ light: [], dark: [] });
    },
  );
});
