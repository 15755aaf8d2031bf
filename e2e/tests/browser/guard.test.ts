// The website and GitHub guard end to end: domains added to the global filter (one a lookalike) reach a
// machine that follows it; the organisation token set and cleared without ever coming back; GitHub
// accounts approved on one machine with the service's warning; and a stale per-machine save refused
// with 409 and reloaded. Axe on the panels and their dialogs in both themes.
import type { Locator, Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { hubLive, sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, superAdmin, type VmRecord } from '../../src/sim.ts';
import { asSuperAdmin } from '../../src/serviceApi.ts';

interface FilterPolicy {
  blockedDomains: string[];
  version: number;
  gitHubOrgTokenConfigured: boolean;
  [field: string]: unknown;
}

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
  await applyTheme(page, 'light');
}

const FILTER_PANEL = 'section[aria-label="Website & GitHub filter"]';
const GUARD_TAB = '[role="dialog"] [role="tabpanel"]';

/** Signs in at `url`; the returned wait resolves once the monitor hub the sign-in opened is live. */
async function signIn(page: Page, url: string, section: string): Promise<() => Promise<void>> {
  const admin = await superAdmin();
  const live = hubLive(page);
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, section).waitFor();
  return live;
}

const filterOf = async (vmId: string): Promise<FilterPolicy> =>
  (await asSuperAdmin<FilterPolicy>('GET', `/api/web-filter-policies/vm/${vmId}`)).body;

const globalFilter = async (): Promise<FilterPolicy> =>
  (await asSuperAdmin<FilterPolicy>('GET', '/api/web-filter-policies/global')).body;

/** A machine that follows the global lists (version 0 of its own). */
async function followingVm(): Promise<VmRecord> {
  for (const vm of await allVms()) if ((await filterOf(vm.id)).version === 0) return vm;
  throw new Error('the demo estate has no machine following the global website filter');
}

/** The drawer's Guard tab of a machine, on the Virtual Machines page with the table loaded. */
async function openGuardTab(page: Page, vm: VmRecord): Promise<Locator> {
  const row = page
    .getByRole('table', { name: 'Virtual machines' })
    .getByRole('row')
    .filter({ hasText: vm.name });
  await row.getByRole('button', { name: 'Details' }).click();
  const drawer = page.getByRole('dialog', { name: `${vm.name} details` });
  await settled(drawer);
  await drawer.getByRole('tab', { name: 'Guard' }).click();
  await drawer.getByRole('heading', { name: /^GitHub Guard & controls/ }).waitFor();
  return drawer;
}

describe('website and GitHub guard (browser)', () => {
  test(
    'global domains with a lookalike warning reach a machine that follows the global filter',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vm = await followingVm();
      const before = await globalFilter();
      const live = await signIn(page, consoleUrl('/policies'), 'Policies');
      const panel = page.getByRole('region', { name: 'Website & GitHub filter' });
      const blocked = panel.getByRole('textbox', { name: 'Blocked websites', exact: true });
      await expect.poll(() => blocked.inputValue()).toBe(before.blockedDomains.join('\n'));
      await panel
        .getByRole('note', { name: 'Guard compliance' })
        .getByText(/blocking websites right now/)
        .waitFor();
      const save = panel.getByRole('button', { name: 'Save filter' });
      expect(await save.isDisabled()).toBe(true);

      // A malformed entry holds the save back; the lookalike only warns.
      await blocked.fill([...before.blockedDomains, 'ebey.com', 'news example'].join('\n'));
      await panel.getByText('contains a space', { exact: false }).waitFor();
      expect(await save.isDisabled()).toBe(true);
      await blocked.fill([...before.blockedDomains, 'ebey.com', 'news.example'].join('\n'));
      await panel.getByText('did you mean ebay.com?', { exact: false }).waitFor();
      await accessibleInBothThemes(page, FILTER_PANEL);
      await save.click();
      await panel.getByText('Saved. Machines pick it up within a few minutes.', { exact: false }).waitFor();
      expect((await globalFilter()).blockedDomains).toEqual([
        ...before.blockedDomains,
        'ebey.com',
        'news.example',
      ]);

      await page
        .getByRole('navigation', { name: 'Sections' })
        .getByRole('button', { name: 'Virtual Machines' })
        .click();
      await sectionTitle(page, 'Virtual Machines').waitFor();
      await live();
      const drawer = await openGuardTab(page, vm);
      const machineBlocked = drawer.getByRole('textbox', { name: /^Blocked websites/ });
      await expect.poll(() => machineBlocked.inputValue()).toContain('ebey.com');
      expect(await machineBlocked.inputValue()).toContain('news.example');
      await drawer.getByText('did you mean ebay.com?', { exact: false }).waitFor();
      await accessibleInBothThemes(page, GUARD_TAB);
    },
  );

  test(
    'sets and clears the organisation token, which is never shown again',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const secret = 'github_pat_11E2E0000000_neverShownAgain';
      await signIn(page, consoleUrl('/policies'), 'Policies');
      const panel = page.getByRole('region', { name: 'Website & GitHub filter' });
      const input = panel.getByLabel('GitHub organization token');
      await input.waitFor();
      await panel.getByText('Not configured', { exact: true }).waitFor();
      await input.fill(secret);
      await panel.getByRole('button', { name: 'Save token' }).click();
      await panel.getByText('Token saved.').waitFor();
      await panel.getByText(/^Configured · /).waitFor();
      expect(await input.inputValue()).toBe('');
      expect(await input.getAttribute('placeholder')).toBe('Paste a new token to replace the configured one');
      expect(await page.content()).not.toContain('neverShownAgain');
      const stored = await globalFilter();
      expect(stored.gitHubOrgTokenConfigured).toBe(true);
      expect(JSON.stringify(stored)).not.toContain('neverShownAgain');

      await panel.getByRole('button', { name: 'Clear', exact: true }).click();
      const dialog = page.getByRole('dialog', { name: 'Clear the GitHub org token' });
      await settled(dialog);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Clear' }).click();
      await panel.getByText('Token cleared.').waitFor();
      await panel.getByText('Not configured', { exact: true }).waitFor();
      expect((await globalFilter()).gitHubOrgTokenConfigured).toBe(false);
    },
  );

  test(
    'approves GitHub accounts on one machine with a warning, then meets a stale filter version',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe')!;
      const live = await signIn(page, consoleUrl('/vms'), 'Virtual Machines');
      await live();
      const drawer = await openGuardTab(page, vm);

      const name = drawer.getByPlaceholder('GitHub username, e.g. octocat');
      await name.fill('@OctoCat');
      await name.press('Enter');
      await name.fill('Not--Valid');
      await drawer.getByRole('button', { name: 'Add', exact: true }).click();
      await drawer.getByText(/Not a valid GitHub username/).waitFor();
      await name.fill('nobody-here-2026');
      await name.press('Enter');
      await drawer.getByText('Unsaved changes — press “Save accounts”.').waitFor();
      await drawer.getByRole('button', { name: 'Save accounts' }).click();
      await drawer
        .getByText('Saved — reaches the computer within about 5 minutes.', { exact: false })
        .waitFor();
      await drawer
        .getByText('No GitHub account named "nobody-here-2026" was found', { exact: false })
        .waitFor();
      const accounts = await asSuperAdmin<{ logins: string[]; version: number }>(
        'GET',
        `/api/web-filter-policies/vm/${vm.id}/github-accounts`,
      );
      expect(accounts.body).toEqual({ logins: ['jane-doe', 'octocat', 'nobody-here-2026'], version: 2 });
      await accessibleInBothThemes(page, GUARD_TAB);

      // Another administrator saves this machine's lists meanwhile: the panel still holds the older version.
      const current = await filterOf(vm.id);
      const {
        gitHubOrgTokenConfigured: _c,
        gitHubOrgTokenUpdatedUtc: _u,
        updatedUtc: _t,
        ...lists
      } = current;
      const meanwhile = await asSuperAdmin('PUT', `/api/web-filter-policies/vm/${vm.id}`, {
        ...lists,
        blockedDomains: [...current.blockedDomains, 'meanwhile.example'],
      });
      expect(meanwhile.status).toBe(200);

      await drawer.getByRole('button', { name: 'Enforce (block)' }).click();
      await drawer.getByRole('button', { name: 'Save guard policy' }).click();
      const refusal = drawer.getByRole('alert').filter({ hasText: 'changed by someone else' });
      await refusal.waitFor();
      expect((await filterOf(vm.id)).enforcementMode).toBe('Audit');
      await accessibleInBothThemes(page, GUARD_TAB);
      await refusal.getByRole('button', { name: 'Reload' }).click();
      await expect
        .poll(() => drawer.getByRole('textbox', { name: /^Blocked websites/ }).inputValue())
        .toContain('meanwhile.example');
      expect(
        await drawer.getByRole('button', { name: 'Audit (observe only)' }).getAttribute('aria-pressed'),
      ).toBe('true');
    },
  );
});
