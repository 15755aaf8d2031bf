// Monitoring policies: the global policy edited (and saved over a change made meanwhile), an override
// created for a machine, a stale per-machine save refused with 409, and remote control switched off
// so that the next stream ticket carries no control. Axe on the page and its dialogs in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, superAdmin } from '../../src/sim.ts';
import { fullyGrantedVm } from '../../src/agents.ts';
import { asSuperAdmin } from '../../src/serviceApi.ts';

interface Policy {
  toggles: Record<string, boolean>;
  version: number;
  virtualMachineId: string | null;
}

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function openPolicies(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Policies').waitFor();
  await page.getByRole('switch', { name: 'Audio channel' }).waitFor();
}

const effective = async (vmId: string): Promise<Policy> =>
  (await asSuperAdmin<Policy>('GET', `/api/monitoring-policies/vm/${vmId}/effective`)).body;

const flip = (page: Page, label: string): Promise<void> => page.getByRole('switch', { name: label }).click();

async function choose(page: Page, vmId: string, banner: string): Promise<void> {
  await page.getByRole('combobox', { name: 'Applies to' }).selectOption(vmId);
  await page.getByText(banner).waitFor();
}

describe('monitoring policies (browser)', () => {
  test('edits the global policy, and saves over a change made meanwhile only when told', async ({
    page,
    consoleUrl,
  }) => {
    await openPolicies(page, consoleUrl('/policies'));
    await page.getByText('Not yet customised — showing built-in defaults.', { exact: false }).waitFor();
    await accessibleInBothThemes(page, 'main');

    await flip(page, 'AI end-of-day report');
    await page.getByRole('button', { name: 'Save changes' }).click();
    await page.getByText('Saved', { exact: true }).waitFor();
    await page.getByText(/Version 1 · updated/).waitFor();
    expect(
      (await asSuperAdmin<Policy>('GET', '/api/monitoring-policies/global')).body.toggles.aiDailyReport,
    ).toBe(false);

    // Another administrator saves meanwhile.
    const current = (await asSuperAdmin<Policy>('GET', '/api/monitoring-policies/global')).body;
    await asSuperAdmin('PUT', '/api/monitoring-policies/global', {
      ...current.toggles,
      nightRecording: true,
    });
    await flip(page, 'Periodic screenshots');
    await page.getByRole('button', { name: 'Save changes' }).click();
    const changed = page.getByRole('dialog', { name: 'The policy changed meanwhile' });
    await settled(changed);
    await accessibleInBothThemes(page, '[role="dialog"]');
    await changed.getByRole('button', { name: 'Overwrite' }).click();
    await page.getByText(/Version 3 · updated/).waitFor();
    const saved = (await asSuperAdmin<Policy>('GET', '/api/monitoring-policies/global')).body;
    expect(saved).toMatchObject({
      version: 3,
      toggles: { periodicScreenshots: false, nightRecording: false },
    });

    // The maintenance warning for the whole estate, declined.
    await flip(page, 'Maintenance mode (release lock)');
    await page.getByText('Maintenance mode ON — protection suspended.').waitFor();
    await page.getByRole('button', { name: 'Save changes' }).click();
    const warning = page.getByRole('dialog', { name: 'Maintenance mode is ON' });
    await settled(warning);
    await warning.getByText(/every machine that follows the global default/).waitFor();
    await accessibleInBothThemes(page, '[role="dialog"]');
    await warning.getByRole('button', { name: 'Cancel' }).click();
    expect((await asSuperAdmin<Policy>('GET', '/api/monitoring-policies/global')).body.version).toBe(3);
  });

  test('creates an override, then meets a stale version and reloads', async ({ page, consoleUrl }) => {
    let following: string | undefined;
    for (const vm of await allVms()) {
      if ((await effective(vm.id)).virtualMachineId === null) {
        following = vm.id;
        break;
      }
    }
    if (!following) throw new Error('the demo estate has no machine following the global policy');
    await openPolicies(page, consoleUrl('/policies'));
    await choose(page, following, 'This employee is following the global default.');
    await flip(page, 'Two-way text chat');
    await page.getByRole('button', { name: 'Create override' }).click();
    await page.getByText('This employee has their own policy.').waitFor();
    const created = await effective(following);
    expect(created).toMatchObject({ virtualMachineId: following, version: 1 });

    // Changed through the API meanwhile: the page still holds version 1.
    await asSuperAdmin('PUT', `/api/monitoring-policies/vm/${following}`, {
      ...created.toggles,
      audio: true,
      version: 1,
    });
    await flip(page, 'Activity logging');
    await page.getByRole('button', { name: 'Save changes' }).click();
    const refusal = page.getByRole('alert').filter({ hasText: 'changed by someone else' });
    await refusal.waitFor();
    expect((await effective(following)).version).toBe(2);
    await accessibleInBothThemes(page, 'main');
    await refusal.getByRole('button', { name: 'Reload' }).click();
    await expect.poll(() => page.getByRole('switch', { name: 'Audio channel' }).isChecked()).toBe(true);
    await page.getByText(/Version 2/).waitFor();
  });

  test(
    'remote control switched off gives the next stream ticket no control',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vmId = await fullyGrantedVm();
      const ticket = async (): Promise<Record<string, unknown>> => {
        const answer = await asSuperAdmin<Record<string, unknown>>(
          'POST',
          `/api/vms/${vmId}/stream-ticket`,
          {},
        );
        expect(answer.status).toBe(200);
        return answer.body;
      };
      expect(await ticket()).toMatchObject({ remoteControlPermitted: true });

      await openPolicies(page, consoleUrl('/policies'));
      await choose(page, vmId, 'This employee has their own policy.');
      await flip(page, 'Remote screen control');
      await page.getByRole('button', { name: 'Save changes' }).click();
      await page.getByText('Saved', { exact: true }).waitFor();

      expect(await ticket()).toMatchObject({ remoteControlPermitted: false, audioPermitted: true });
    },
  );
});
