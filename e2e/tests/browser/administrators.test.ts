// Managing administrators in the browser: adding one who must change the temporary password, narrowing a
// tab, disabling someone who is signed in elsewhere, an organisation that requires MFA, and an SSO
// connection that creates administrators at their first sign-in. Each new page and dialog is checked with
// axe-core in both themes on the way. The affected administrator works in a second browser context.
import { describe, expect } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { hubLive, sectionTitle, submitSignIn, welcomePanel } from '../../src/consolePage.ts';
import { account, asSuperAdmin, superAdmin, type DemoAccount } from '../../src/sim.ts';

async function expectAccessible(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

/** Signs the Super Administrator in and opens the Administrators page. */
async function openAdministrators(page: Page, consoleUrl: (p?: string) => string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(consoleUrl('/'));
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Dashboard').waitFor();
  await page
    .getByRole('navigation', { name: 'Sections' })
    .getByRole('button', { name: 'Administrators' })
    .click();
  await page.getByRole('main').getByRole('heading', { name: 'Administrators', level: 1 }).waitFor();
  await page.getByRole('table', { name: 'Administrators' }).getByText('Nina Alvarez').waitFor();
}

const row = (page: Page, name: string) => page.getByRole('row').filter({ hasText: name });

/** A second person at another computer: a fresh context with its own cookies. */
async function elsewhere(browser: Browser): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  context.setDefaultTimeout(10_000);
  return { context, page: await context.newPage() };
}

const nina = (): Promise<DemoAccount> =>
  account((a) => a.email === 'nina.alvarez@orvalis.test', 'administrator Nina Alvarez');

describe('administrators (browser)', () => {
  test(
    'a Super Administrator adds an administrator, who signs in and must change the password',
    { timeout: 120_000 },
    async ({ page, consoleUrl, browser }) => {
      await openAdministrators(page, consoleUrl);
      await expectAccessible(page, 'main');
      await page.getByRole('button', { name: 'Add Administrator' }).click();
      const dialog = page.getByRole('dialog');
      await settled(dialog);
      await dialog.getByLabel('FULL NAME *').fill('Quinn Harper');
      await dialog.getByLabel('WORK EMAIL *').fill('quinn.harper@orvalis.test');
      await dialog.getByRole('radio', { name: /^Administrator/ }).check();
      await dialog.getByLabel('TEMPORARY PASSWORD *').fill('Temp-Pass-2026');
      await dialog.getByLabel('ORGANISATION').selectOption({ label: 'Orvalis Demo' });
      await expectAccessible(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Add Administrator' }).click();
      await dialog.waitFor({ state: 'detached' });
      await expect.poll(() => row(page, 'Quinn Harper').count()).toBe(1);
      expect(
        await row(page, 'Quinn Harper')
          .getByRole('combobox', { name: 'Organisation of Quinn Harper' })
          .inputValue(),
      ).not.toBe('');

      const other = await elsewhere(browser);
      await other.page.goto(consoleUrl('/'));
      await submitSignIn(other.page, 'quinn.harper@orvalis.test', 'Temp-Pass-2026');
      await other.page.getByText('Password change required').waitFor();
      await other.context.close();
    },
  );

  test(
    'narrowing a tab to None removes that section for the administrator',
    { timeout: 120_000 },
    async ({ page, consoleUrl, browser }) => {
      await openAdministrators(page, consoleUrl);
      await row(page, 'Nina Alvarez').getByRole('button', { name: 'Access' }).click();
      const dialog = page.getByRole('dialog', { name: 'Access & Organisation' });
      await settled(dialog);
      await dialog.getByRole('switch', { name: 'Delete recordings' }).waitFor();
      await expect
        .poll(() => dialog.getByRole('switch', { name: 'Delete recordings' }).isEnabled())
        .toBe(true);
      await expectAccessible(page, '[role="dialog"]');
      const logsNone = dialog.getByRole('button', { name: 'Activity Logs: None' });
      await logsNone.click();
      await expect.poll(() => logsNone.getAttribute('aria-pressed')).toBe('true');
      await expect.poll(() => dialog.getByRole('status').count()).toBe(0);
      await dialog.getByRole('button', { name: 'Done' }).click();

      const { email, password } = await nina();
      const other = await elsewhere(browser);
      await other.page.goto(consoleUrl('/'));
      await submitSignIn(other.page, email, password);
      const sections = other.page.getByRole('navigation', { name: 'Sections' });
      await sections.getByRole('button', { name: 'Live Monitoring' }).waitFor();
      // The role's sections show until the own tab levels arrive; then Activity Logs goes.
      await expect
        .poll(() => sections.getByRole('button', { name: 'Activity Logs' }).count(), { timeout: 10_000 })
        .toBe(0);
      expect(await sections.getByRole('button', { name: 'Recordings' }).count()).toBe(1);
      await other.context.close();
    },
  );

  test(
    'a read-only tab shows its page with the note and no way to change it',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const { email, password } = await nina();
      const admins = await asSuperAdmin<{ id: string; email: string }[]>('GET', '/api/administrators');
      const id = admins.find((a) => a.email === email)!.id;
      await asSuperAdmin('PUT', `/api/tab-permissions/administrator/${id}`, {
        tab: 'Policies',
        level: 'ReadOnly',
      });

      await page.goto(consoleUrl('/policies'));
      await submitSignIn(page, email, password);
      await sectionTitle(page, 'Policies').waitFor();
      const main = page.getByRole('main');
      await main.getByRole('note').filter({ hasText: 'Read-only access' }).waitFor();
      const audio = page.getByRole('switch', { name: 'Audio channel' });
      await audio.waitFor();
      expect(await audio.isDisabled()).toBe(true);
      expect(await page.getByRole('button', { name: 'Save changes' }).isDisabled()).toBe(true);
      await expectAccessible(page, 'main');

      // A section whose tab is not read-only keeps its controls and shows no note.
      await page
        .getByRole('navigation', { name: 'Sections' })
        .getByRole('button', { name: 'Employees' })
        .click();
      await sectionTitle(page, 'Employees').waitFor();
      expect(await main.getByRole('note').filter({ hasText: 'Read-only access' }).count()).toBe(0);
    },
  );

  test(
    'disabling an administrator signed in elsewhere sends them to sign-in and closes their hub connection',
    { timeout: 120_000 },
    async ({ page, consoleUrl, browser }) => {
      const { email, password } = await nina();
      const other = await elsewhere(browser);
      const closedHubs: string[] = [];
      other.page.on('websocket', (ws) => {
        if (ws.url().includes('/hubs/monitor')) ws.on('close', () => closedHubs.push(ws.url()));
      });
      const hubReady = hubLive(other.page);
      await other.page.goto(consoleUrl('/'));
      await submitSignIn(other.page, email, password);
      await sectionTitle(other.page, 'Dashboard').waitFor();
      await hubReady();

      await openAdministrators(page, consoleUrl);
      await row(page, 'Nina Alvarez').getByRole('button', { name: 'Disable' }).click();
      const dialog = page.getByRole('dialog', { name: 'Disable Administrator?' });
      await settled(dialog);
      await expectAccessible(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Disable Access' }).click();
      await dialog.waitFor({ state: 'detached' });
      await row(page, 'Nina Alvarez').getByRole('button', { name: 'Re-enable' }).waitFor();

      await expect.poll(() => closedHubs.length, { timeout: 10_000 }).toBeGreaterThan(0);
      // Her next call is refused, the refresh too, and the console lands on the sign-in page. The hub's
      // reconnect may get there first and take the sidebar away, so the click is only a nudge.
      await other.page
        .getByRole('navigation', { name: 'Sections' })
        .getByRole('button', { name: 'Activity Logs' })
        .click({ timeout: 3_000 })
        .catch(() => undefined);
      await welcomePanel(other.page).waitFor({ timeout: 20_000 });
      await other.context.close();
    },
  );

  test(
    'an organisation that requires MFA holds its administrators to two-factor setup',
    { timeout: 120_000 },
    async ({ page, consoleUrl, browser }) => {
      await openAdministrators(page, consoleUrl);
      await page.getByRole('button', { name: 'Organisations' }).click();
      const panel = page.getByRole('dialog', { name: 'Organisations' });
      await settled(panel);
      await panel.getByRole('list', { name: 'Organisations' }).getByText('Orvalis Demo').waitFor();
      await expectAccessible(page, '[role="dialog"]');
      await panel.getByRole('button', { name: 'MFA optional' }).click();
      await panel.getByRole('button', { name: 'MFA required' }).waitFor();
      await panel.getByRole('button', { name: 'Done' }).click();

      const { email, password } = await nina();
      const other = await elsewhere(browser);
      await other.page.goto(consoleUrl('/'));
      await submitSignIn(other.page, email, password);
      await other.page.getByText('Two-factor authentication required').waitFor();
      await other.context.close();
    },
  );

  test(
    'an SSO connection with JIT creates an administrator at the first sign-in',
    { timeout: 120_000 },
    async ({ page, consoleUrl, browser }) => {
      await openAdministrators(page, consoleUrl);
      await page.getByRole('button', { name: 'Single Sign-On' }).click();
      const panel = page.getByRole('dialog', { name: 'Single Sign-On' });
      await settled(panel);
      await panel.getByRole('button', { name: 'Edit Demo Identity Provider' }).click();
      const form = page.getByRole('dialog', { name: 'Edit connection' });
      await form.getByLabel('Auto-create users (JIT)').check();
      await form.getByLabel('Default role for new users (JIT)').selectOption('Administrator');
      await expectAccessible(page, '[role="dialog"]');
      await form.getByRole('button', { name: 'Save' }).click();
      const list = page.getByRole('dialog', { name: 'Single Sign-On' });
      await list.getByText('JIT', { exact: true }).waitFor();
      await expectAccessible(page, '[role="dialog"]');
      await list.getByRole('button', { name: 'Done' }).click();

      const { password } = await superAdmin();
      const other = await elsewhere(browser);
      await other.page.goto(consoleUrl('/'));
      await other.page.getByRole('button', { name: 'Continue with Demo Identity Provider' }).click();
      await other.page.waitForURL((url) => url.pathname.endsWith('/authorize'));
      await other.page.getByLabel('Email').fill('rowan.ellis@orvalis.test');
      await other.page.getByLabel('Password').fill(password);
      await other.page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await sectionTitle(other.page, 'Dashboard').waitFor();
      await other.context.close();

      await page.reload();
      await page.getByRole('main').getByRole('heading', { name: 'Administrators', level: 1 }).waitFor();
      await row(page, 'Rowan Ellis').getByText('Administrator', { exact: true }).waitFor();
    },
  );
});
