// The workstation drawer end to end: enrollment token, uninstall password, a device certificate that
// really opens with its password, revoke after a confirmation, and Disconnect turning the row offline.
// The drawer is checked with axe-core on every tab in both themes.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import { describe, expect } from 'vitest';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { hubLive, sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, superAdmin } from '../../src/sim.ts';

async function openDrawer(page: Page, url: string, vmName: string): Promise<Locator> {
  const admin = await superAdmin();
  const live = hubLive(page);
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Virtual Machines').waitFor();
  await live();
  const row = page
    .getByRole('table', { name: 'Virtual machines' })
    .getByRole('row')
    .filter({ hasText: vmName });
  await row.getByRole('button', { name: 'Details' }).click();
  const drawer = page.getByRole('dialog', { name: `${vmName} details` });
  await settled(drawer);
  return drawer;
}

describe('workstation drawer (browser)', () => {
  test(
    'token, uninstall password, certificate issue / download / revoke, and disconnect',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      const vm = (await allVms()).find((v) => v.employeeName === 'Jane Doe')!;
      await page
        .context()
        .grantPermissions(['clipboard-read', 'clipboard-write'], { origin: consoleUrl('/') });
      const drawer = await openDrawer(page, consoleUrl('/vms'), vm.name);
      await drawer.getByText('Monitoring System Active').waitFor();
      // Every tab, once it has loaded, in both themes.
      for (const tab of await drawer.getByRole('tab').allTextContents()) {
        await drawer.getByRole('tab', { name: tab, exact: true }).click();
        const panel = drawer.locator('[role="tabpanel"]:not([hidden])');
        await expect.poll(() => panel.innerText(), { timeout: 15_000 }).not.toMatch(/Loading/);
        for (const theme of ['light', 'dark'] as const) {
          await applyTheme(page, theme);
          expect.soft(await seriousViolations(page, '[role="dialog"]'), `${tab} tab, ${theme}`).toEqual([]);
        }
      }
      await drawer.getByRole('tab', { name: 'Overview' }).click();

      await drawer.getByRole('button', { name: 'Generate enrollment token' }).click();
      await drawer.getByText(/^Enrollment token generated — expires /).waitFor();
      expect(await drawer.getByLabel('Enrollment Token', { exact: true }).textContent()).toMatch(/^enr_/);
      expect(await drawer.getByLabel('Virtual Machine ID', { exact: true }).textContent()).toBe(vm.id);

      const password = drawer.getByRole('region', { name: 'UNINSTALL PASSWORD' });
      await password.getByRole('button', { name: 'Set' }).click();
      const field = password.getByRole('textbox', { name: 'New uninstall password' });
      await field.fill('  short ');
      expect(await password.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
      await field.fill('  uninstall-me-2026  ');
      await password.getByRole('button', { name: 'Save' }).click();
      await expect
        .poll(() => password.getByLabel('Uninstall password', { exact: true }).textContent())
        .toBe('•'.repeat(12));
      await password.getByRole('button', { name: 'Reveal' }).click();
      expect(await password.getByLabel('Uninstall password', { exact: true }).textContent()).toBe(
        'uninstall-me-2026',
      );
      await password.getByRole('button', { name: 'Change' }).click();
      await password.getByRole('button', { name: 'Clear' }).click();
      await password.getByText('Not set — no password required to uninstall').waitFor();

      await drawer.getByRole('tab', { name: 'Certificates' }).click();
      await drawer.getByText('No certificates issued yet').waitFor();
      await drawer.getByRole('button', { name: 'Issue New' }).click();
      await drawer.getByText('Certificate issued — shown once').waitFor();
      const downloading = page.waitForEvent('download');
      await drawer.getByRole('button', { name: 'Download PFX' }).click();
      const download = await downloading;
      expect(download.suggestedFilename()).toBe(`${vm.vmCode}-agent-cert.pfx`);
      await drawer.getByRole('button', { name: 'Copy Password' }).click();
      const exportPassword = await page.evaluate(() => navigator.clipboard.readText());
      expect(exportPassword.length).toBeGreaterThanOrEqual(20);
      const dir = mkdtempSync(join(tmpdir(), 'drawer-pfx-'));
      try {
        const file = join(dir, 'agent.pfx');
        await download.saveAs(file);
        const pem = execFileSync('openssl', ['pkcs12', '-in', file, '-nodes', '-passin', 'env:PFX_PW'], {
          env: { ...process.env, PFX_PW: exportPassword },
          stdio: ['ignore', 'pipe', 'pipe'],
        }).toString();
        expect(pem).toContain('BEGIN CERTIFICATE');
        expect(pem).toContain('PRIVATE KEY');
      } finally {
        rmSync(dir, { recursive: true, force: true });
      }

      const certificate = drawer.getByRole('listitem').filter({ hasText: 'Active' });
      const shown = (await certificate.locator('code').textContent()) ?? '';
      await certificate.getByRole('button', { name: 'Revoke' }).click();
      // While the confirmation is open the drawer behind it is hidden from the accessibility tree.
      const confirm = page.getByRole('alertdialog');
      await settled(confirm);
      const thumbprint = (await confirm.locator('strong').textContent()) ?? '';
      expect(thumbprint).toMatch(/^[0-9A-F]{40}$/);
      expect(shown).toBe(`${thumbprint.slice(0, 16)}…`);
      for (const theme of ['light', 'dark'] as const) {
        await applyTheme(page, theme);
        expect(await seriousViolations(page, '[role="alertdialog"]'), theme).toEqual([]);
      }
      await confirm.getByRole('button', { name: 'Revoke certificate' }).click();
      await drawer.getByText('Revoked', { exact: true }).waitFor();
      expect(await drawer.getByRole('button', { name: 'Revoke' }).count()).toBe(0);

      await drawer.getByRole('tab', { name: 'Overview' }).click();
      await drawer.getByRole('button', { name: 'Disconnect' }).click();
      await drawer.locator('[data-status="offline"]').waitFor();
      expect(await drawer.getByRole('button', { name: 'Disconnect' }).isDisabled()).toBe(true);
      await drawer.getByRole('button', { name: 'Close', exact: true }).click();
      const row = page
        .getByRole('table', { name: 'Virtual machines' })
        .getByRole('row')
        .filter({ hasText: vm.name });
      await row.getByText('Offline', { exact: true }).waitFor({ timeout: 10_000 });
    },
  );
});
