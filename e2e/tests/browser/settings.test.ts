// The Settings page: a global operational setting and a per-machine override changed, the override
// cleared while another edit waits (that edit survives), a release published and its duplicate
// refused, and the privacy overview following the global policy. Axe on the page, the publish form and
// the capability detail dialog in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, asSuperAdmin, auditEvents, superAdmin } from '../../src/sim.ts';

interface Entry {
  key: string;
  value: string;
  source?: string;
}

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function openSettings(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Settings').waitFor();
  await page.getByLabel('Recording Segment (minutes)').waitFor();
}

const valueOf = (list: Entry[], key: string): Entry => list.find((e) => e.key === key)!;
const card = (page: Page) => page.getByRole('region', { name: 'Operational Settings' });

// Axe in two themes on a long page is slow on a shared machine.
const LONG = { timeout: 180_000 };

describe('settings (browser)', () => {
  test(
    'changes a global setting, overrides one per machine and clears it while another edit waits',
    LONG,
    async ({ page, consoleUrl }) => {
      // A machine with no values of its own.
      let target = null as { id: string; name: string } | null;
      for (const vm of await allVms()) {
        const list = await asSuperAdmin<Entry[]>('GET', `/api/settings/vm/${vm.id}`);
        if (list.every((e) => e.source !== 'Vm')) {
          target = vm;
          break;
        }
      }
      expect(target).not.toBeNull();
      const vm = target!;

      await openSettings(page, consoleUrl('/settings'));
      await accessibleInBothThemes(page, 'main');

      const interval = page.getByLabel('Screenshot Interval (seconds)');
      await interval.fill('30');
      await card(page).getByRole('button', { name: 'Save changes' }).click();
      await card(page).getByRole('button', { name: 'Saved' }).waitFor();
      expect(
        valueOf(await asSuperAdmin<Entry[]>('GET', '/api/settings'), 'Capture.ScreenshotIntervalSeconds')
          .value,
      ).toBe('30');

      await page.getByRole('combobox', { name: 'Applies to' }).selectOption(vm.id);
      await page.getByText(`${vm.name} follows the organization default.`).waitFor();
      await page.getByLabel('Update Channel').selectOption('Pilot');
      await card(page).getByRole('button', { name: 'Create override' }).click();
      await page.getByText(`${vm.name} has 1 override.`).waitFor();
      expect(
        valueOf(await asSuperAdmin<Entry[]>('GET', `/api/settings/vm/${vm.id}`), 'Update.Channel'),
      ).toMatchObject({
        value: 'Pilot',
        source: 'Vm',
      });

      // An edit waits while the override is cleared; it survives and is saved afterwards.
      await page.getByLabel('Recording Segment (minutes)').fill('8');
      await card(page).getByRole('button', { name: 'Clear · inherit Production' }).click();
      await page.getByText(`${vm.name} follows the organization default.`).waitFor();
      expect(await page.getByLabel('Update Channel').inputValue()).toBe('Production');
      expect(await page.getByLabel('Recording Segment (minutes)').inputValue()).toBe('8');
      await card(page).getByRole('button', { name: 'Create override' }).click();
      await page.getByText(`${vm.name} has 1 override.`).waitFor();
      const stored = await asSuperAdmin<Entry[]>('GET', `/api/settings/vm/${vm.id}`);
      expect(valueOf(stored, 'Recording.SegmentMinutes')).toMatchObject({ value: '8', source: 'Vm' });
      expect(valueOf(stored, 'Update.Channel')).toMatchObject({ value: 'Production', source: 'Global' });
      const changes = (await auditEvents('ConfigurationChanged')).filter((e) => e.vmId === vm.id);
      expect(changes.map((e) => e.metadata.override ?? e.metadata.scope)).toEqual(['Vm', 'Cleared', 'Vm']);
    },
  );

  test(
    'publishes a release and sees the same version on the same channel refused',
    LONG,
    async ({ page, consoleUrl }) => {
      await openSettings(page, consoleUrl('/settings'));
      const releases = page.getByRole('region', { name: 'Software Releases' });
      await releases.getByRole('list', { name: 'Published releases' }).waitFor();

      const publishOnce = async (): Promise<void> => {
        await releases.getByRole('button', { name: 'Publish Release' }).click();
        const form = releases.getByRole('form', { name: 'Publish a release' });
        await form.getByLabel('VERSION', { exact: true }).fill('9.1.0');
        await form.getByLabel('CHANNEL').selectOption('Pilot');
        await form.getByLabel(/^HASH/).fill('ab'.repeat(32));
        await form.getByLabel('SIGNATURE').fill('MEUCIQDx0mF3u8Sg7NotARealSignature==');
        await form.getByLabel('DOWNLOAD URL').fill('https://releases.orvalis.test/agent/9.1.0/setup.exe');
        await form.getByLabel('SIZE (BYTES, optional)').fill('52428800');
        await form.getByRole('button', { name: 'Publish' }).click();
      };

      await releases.getByRole('button', { name: 'Publish Release' }).click();
      await accessibleInBothThemes(page, '[aria-label="Software Releases"]');
      await releases.getByRole('button', { name: 'Publish Release' }).click();

      await publishOnce();
      await releases.getByText('v9.1.0').waitFor();
      await releases.getByRole('form').waitFor({ state: 'detached' });
      await publishOnce();
      await releases.getByText('Version 9.1.0 is already published on the Pilot channel.').waitFor();
      expect(await releases.getByLabel('VERSION', { exact: true }).inputValue()).toBe('9.1.0');
      expect(await releases.getByText('v9.1.0').count()).toBe(1);
    },
  );

  test(
    'the privacy overview follows the global policy, and a row opens its detail',
    LONG,
    async ({ page, consoleUrl }) => {
      const policy = await asSuperAdmin<{ toggles: Record<string, boolean> }>(
        'GET',
        '/api/monitoring-policies/global',
      );
      await asSuperAdmin('PUT', '/api/monitoring-policies/global', {
        ...policy.toggles,
        screenRecording: true,
      });
      await openSettings(page, consoleUrl('/settings'));
      const compliance = page.getByRole('region', { name: 'Compliance Status' });
      await compliance.getByText('Review needed').waitFor();
      // The notice is always on; recording and the other linked rows follow the policy.
      const othersOn = ['audio', 'remoteControl', 'twoWayChat', 'microphone'].filter(
        (k) => policy.toggles[k],
      ).length;
      const privacy = page.getByRole('region', { name: 'Privacy Controls' });
      await privacy.getByText(`${othersOn + 2} of 9 enabled`).waitFor();

      await page.getByRole('button', { name: /^Screen Recording/ }).click();
      const dialog = page.getByRole('dialog', { name: 'Screen Recording' });
      await settled(dialog);
      await dialog.getByText('Enabled', { exact: true }).waitFor();
      await dialog
        .getByText(/administrators with the Delete recordings permission/)
        .first()
        .waitFor();
      await accessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Close' }).click();
      await dialog.waitFor({ state: 'detached' });

      await asSuperAdmin('PUT', '/api/monitoring-policies/global', {
        ...policy.toggles,
        screenRecording: false,
      });
      await page.reload();
      await page.getByLabel('Recording Segment (minutes)').waitFor();
      await compliance.getByText('Review needed').waitFor({ state: 'detached' });
      expect(await compliance.getByText('Compliant').count()).toBe(4);
      await privacy.getByText(`${othersOn + 1} of 9 enabled`).waitFor();
    },
  );
});
