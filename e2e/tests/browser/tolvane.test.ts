// The Tolvane section: what an administrator without the logs permission sees, a service blocked for
// one machine only, three services allowed at once, the event list filtered by machine and severity,
// a shorter retention confirmed, and the rule changes in the audit trail and its Tolvane tab. Axe on the
// pages and dialogs in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { account, allVms, superAdmin, type VmRecord } from '../../src/sim.ts';
import { asSuperAdmin } from '../../src/serviceApi.ts';

interface Service {
  key: string;
  name: string;
  effective: { blocked: boolean };
}

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function openTolvane(page: Page, url: string, email: string, password: string): Promise<void> {
  await page.goto(url);
  await submitSignIn(page, email, password);
  await sectionTitle(page, 'Dashboard').waitFor();
  // The entry appears once the module status has loaded; on a busy machine the sidebar settles late.
  await page
    .getByRole('navigation', { name: 'Sections' })
    .getByRole('button', { name: 'Tolvane' })
    .click({ timeout: 30_000 });
  await page.getByRole('tablist', { name: 'Tolvane sections' }).waitFor();
}

async function openSection(page: Page, tab: string, card: string): Promise<void> {
  await page.getByRole('tab', { name: tab }).click();
  await page
    .getByRole('main')
    .getByRole('button', { name: new RegExp(`^${card}`) })
    .click();
}

async function asSuper(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await openTolvane(page, url, admin.email, admin.password);
}

const services = async (vmId = ''): Promise<Service[]> =>
  (await asSuperAdmin<Service[]>('GET', `/api/tolvane/catalog/services${vmId ? `?vmId=${vmId}` : ''}`)).body;
const blocked = async (key: string, vmId = ''): Promise<boolean> =>
  (await services(vmId)).find((s) => s.key === key)!.effective.blocked;
const label = (vm: VmRecord): string => `${vm.employeeName} · ${vm.name}`;

describe('Tolvane (browser)', () => {
  test(
    'an administrator without TolvaneViewLogs sees neither Activity nor Settings',
    { timeout: 180_000 },
    async ({ page, consoleUrl }) => {
      const nina = await account(
        (a) => a.email === 'nina.alvarez@orvalis.test',
        'administrator Nina Alvarez',
      );
      const admins = (await asSuperAdmin<{ id: string; email: string }[]>('GET', '/api/administrators')).body;
      const id = admins.find((a) => a.email === nina.email)!.id;
      expect(
        (
          await asSuperAdmin('PUT', `/api/administrators/${id}/capabilities`, {
            capabilities: ['TolvaneView'],
          })
        ).status,
      ).toBe(200);
      // An old remembered position on Activity must not open it.
      await page.addInitScript(() => window.localStorage.setItem('tolvane.section', 'activity'));

      await openTolvane(page, consoleUrl('/'), nina.email, nina.password);
      await page.getByRole('tab', { name: 'Governance', selected: true }).waitFor();
      await page
        .getByRole('main')
        .getByRole('button', { name: /^Policies/ })
        .waitFor();
      expect(
        await page
          .getByRole('main')
          .getByRole('button', { name: /^Activity/ })
          .count(),
      ).toBe(0);
      expect(
        await page
          .getByRole('main')
          .getByRole('button', { name: /^Settings/ })
          .count(),
      ).toBe(0);
      expect(await page.evaluate(() => window.localStorage.getItem('tolvane.nav'))).toBe('governance|');

      // Viewing without TolvaneManagePolicy: the switches are there and disabled, nothing to select.
      await openSection(page, 'Access', 'Websites & Apps');
      await expect.poll(() => page.getByRole('switch', { name: 'Allow Dropbox' }).isDisabled()).toBe(true);
      expect(await page.getByRole('checkbox').count()).toBe(0);
      expect(await page.getByRole('button', { name: 'Add service' }).count()).toBe(0);
    },
  );

  test(
    'blocks a service for one machine only, then allows three services at once',
    { timeout: 300_000 },
    async ({ page, consoleUrl }) => {
      const [mine, other] = (await allVms()).filter((v) => v.employeeName);
      await asSuper(page, consoleUrl('/'));
      await page.getByRole('tab', { name: 'Overview' }).waitFor();
      await page.getByText('TOP BLOCKED (24 H)').waitFor();
      await accessibleInBothThemes(page, 'main');
      await page
        .getByRole('main')
        .getByRole('button', { name: /^Websites & Apps/ })
        .click();
      await page.getByRole('switch', { name: 'Block YouTube' }).waitFor();
      await accessibleInBothThemes(page, 'main');

      await page.getByRole('combobox', { name: 'Viewing' }).selectOption({ label: label(mine!) });
      await page.getByRole('switch', { name: 'Block YouTube' }).click();
      await page.getByText(`YouTube is now BLOCKED for ${mine!.employeeName}.`).waitFor();
      await page.getByRole('switch', { name: 'Allow YouTube' }).waitFor();
      expect(await blocked('youtube', mine!.id)).toBe(true);
      expect(await blocked('youtube', other!.id)).toBe(false);
      expect(await blocked('youtube')).toBe(false);

      // The rule shows in the details, and only the machine's own rule is offered for clearing.
      await page.getByRole('button', { name: 'Details of YouTube' }).click();
      await page.getByText(`BLOCK for ${label(mine!)}`).waitFor();
      await page.getByRole('button', { name: 'Clear the machine rule (inherit)' }).waitFor();
      await page
        .getByRole('combobox', { name: 'Viewing' })
        .selectOption({ label: 'Everyone (organization policy)' });
      await page.getByRole('switch', { name: 'Block YouTube' }).waitFor();
      expect(await page.getByRole('button', { name: 'Clear the organization rule (inherit)' }).count()).toBe(
        0,
      );

      // File Sharing is blocked for everyone; allow three of its services together.
      for (const name of ['Dropbox', 'WeTransfer', 'MEGA'])
        await page.getByRole('checkbox', { name: `Select ${name}` }).click();
      const bar = page.getByRole('region', { name: 'Selection' });
      await bar.getByText('3 services selected').waitFor();
      await accessibleInBothThemes(page, 'main');
      await bar.getByRole('button', { name: 'Allow selected' }).click();
      await page.getByText('3 services allowed.').waitFor();
      for (const name of ['Dropbox', 'WeTransfer', 'MEGA'])
        await page.getByRole('switch', { name: `Block ${name}` }).waitFor();
      expect(await blocked('dropbox')).toBe(false);
      expect(await blocked('mega')).toBe(false);
      expect(await bar.count()).toBe(0);

      // A custom service: the add form, then its removal after confirming.
      await page.getByRole('button', { name: 'Add service' }).click();
      await page.getByRole('textbox', { name: 'Name' }).fill('Example Drive');
      await page.getByRole('combobox', { name: 'Category' }).selectOption({ label: 'File Sharing' });
      await page.getByRole('textbox', { name: 'Domains' }).fill('drive.example.com,\nfiles.example.com');
      await accessibleInBothThemes(page, 'main');
      await page.getByRole('button', { name: 'Save' }).click();
      await page.getByText('Example Drive added to the catalog.').waitFor();
      await page.getByRole('button', { name: 'Details of Example Drive' }).click();
      await page.getByText('drive.example.com, files.example.com').waitFor();
      await page.getByRole('button', { name: 'Remove from catalog' }).click();
      const remove = page.getByRole('dialog', { name: 'Remove from the catalog' });
      await settled(remove);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await remove.getByRole('button', { name: 'Remove' }).click();
      await page.getByText('Example Drive removed from the catalog.').waitFor();
      expect((await services()).some((s) => s.name === 'Example Drive')).toBe(false);

      // Categories, seen for the machine: the category rule decides there too.
      await page.getByRole('tab', { name: 'Access' }).click();
      await page
        .getByRole('main')
        .getByRole('button', { name: /^Categories/ })
        .click();
      await page.getByRole('switch', { name: 'Allow VPN & Proxies' }).waitFor();
      await accessibleInBothThemes(page, 'main');

      // The rule changes are in the audit trail; the logs page offers the Tolvane tab.
      await page
        .getByRole('navigation', { name: 'Sections' })
        .getByRole('button', { name: 'Activity Logs' })
        .click();
      await page.getByRole('tab', { name: 'Audit Trail' }).click();
      await page
        .getByRole('combobox', { name: 'Event type' })
        .selectOption({ label: 'Tolvane: Service/Category Blocked or Allowed' });
      const audit = page.getByRole('table', { name: 'Audit events' });
      await expect.poll(async () => (await audit.getByRole('row').count()) - 1).toBe(4);
      await page.getByRole('tab', { name: 'Tolvane' }).click();
      await page.getByRole('table', { name: 'Tolvane events' }).getByRole('row').nth(1).waitFor();
      await accessibleInBothThemes(page, 'main');
    },
  );

  test(
    'filters the events by machine and severity, and lowers the retention after confirming',
    { timeout: 300_000 },
    async ({ page, consoleUrl }) => {
      const vms = (await allVms()).filter((v) => v.employeeName);
      // The machine with the most events of High severity and above in the seeded history.
      const counts = await Promise.all(
        vms.map(async (vm) => ({
          vm,
          n: (
            await asSuperAdmin<{ totalCount: number }>(
              'GET',
              `/api/tolvane/events?vmId=${vm.id}&minSeverity=High`,
            )
          ).body.totalCount,
        })),
      );
      const { vm, n } = counts.sort((a, b) => b.n - a.n)[0]!;
      expect(n).toBeGreaterThan(0);

      await asSuper(page, consoleUrl('/'));
      await openSection(page, 'Governance', 'Activity');
      const table = page.getByRole('table', { name: 'Tolvane events' });
      await table.getByRole('row').nth(1).waitFor();
      await page.getByRole('navigation', { name: 'events pages (top)' }).waitFor();
      await accessibleInBothThemes(page, 'main');

      await page.getByRole('combobox', { name: 'Machine' }).selectOption({ label: label(vm) });
      await page.getByRole('combobox', { name: 'Minimum severity' }).selectOption('High');
      await expect.poll(async () => (await table.getByRole('row').count()) - 1).toBe(Math.min(n, 50));
      const who = await table.getByRole('row').locator('td:nth-child(2)').allTextContents();
      expect(who.every((t) => t.endsWith(`— ${vm.name}`))).toBe(true);
      const tags = await table.getByRole('row').locator('td:nth-child(4)').allTextContents();
      expect(tags.every((t) => /HIGH|CRITICAL/.test(t))).toBe(true);

      await page.getByRole('tab', { name: 'Governance' }).click();
      await page
        .getByRole('main')
        .getByRole('button', { name: /^Settings/ })
        .click();
      const retention = page.getByRole('combobox', { name: 'Event retention days' });
      await retention.waitFor();
      expect(await retention.inputValue()).toBe('30');
      await page.getByText('Tolvane is enabled').waitFor();
      await accessibleInBothThemes(page, 'main');

      await retention.selectOption('14');
      const confirm = page.getByRole('dialog', { name: 'Shorten event retention' });
      await settled(confirm);
      await confirm
        .getByText('Events older than 14 days will be deleted at the next sweep.', { exact: false })
        .waitFor();
      await accessibleInBothThemes(page, '[role="dialog"]');
      await confirm.getByRole('button', { name: 'Shorten' }).click();
      await page.getByText('Tolvane events are now kept for 14 days.').waitFor();
      expect((await asSuperAdmin<{ days: number }>('GET', '/api/tolvane/settings/retention')).body.days).toBe(
        14,
      );

      // A longer one saves at once.
      await retention.selectOption('90');
      await page.getByText('Tolvane events are now kept for 90 days.').waitFor();
      expect((await asSuperAdmin<{ days: number }>('GET', '/api/tolvane/settings/retention')).body.days).toBe(
        90,
      );
    },
  );
});
