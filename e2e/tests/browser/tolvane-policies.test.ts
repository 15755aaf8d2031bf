// The Tolvane lists, named policies and Data tab: a high-risk allow through its acknowledgement, an
// import with an invalid line, a policy from a template taken to version 2 and assigned, a file-transfer
// cap for one machine, Google Workspace and a GitHub repository with a permission preset. Axe on every
// new section and dialog in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { allVms, superAdmin } from '../../src/sim.ts';
import { asSuperAdmin } from '../../src/serviceApi.ts';

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function openSection(page: Page, url: string, tab: string, card: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Dashboard').waitFor();
  await page
    .getByRole('navigation', { name: 'Sections' })
    .getByRole('button', { name: 'Tolvane' })
    .click({ timeout: 30_000 });
  await page.getByRole('tab', { name: tab }).click();
  await page
    .getByRole('main')
    .getByRole('button', { name: new RegExp(`^${card}`) })
    .click();
}

async function goTo(page: Page, tab: string, card: string): Promise<void> {
  await page.getByRole('tab', { name: tab }).click();
  await page
    .getByRole('main')
    .getByRole('button', { name: new RegExp(`^${card}`) })
    .click();
}

interface Json {
  [key: string]: any; // eslint-disable-line @typescript-eslint/no-explicit-any -- loose reads of answers
}

describe('Tolvane lists, policies and data controls (browser)', () => {
  test(
    'allows a high-risk domain through the acknowledgement and imports a list with an invalid line',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      await openSection(page, consoleUrl('/'), 'Access', 'Allowlist');
      await page.getByText('No exceptions yet.').waitFor();
      await accessibleInBothThemes(page, 'main');

      const domain = page.getByRole('textbox', { name: 'Domain' });
      await domain.fill('portal.teamviewer.com');
      await page.getByText('Reopens a high-risk block: *.teamviewer.com').waitFor();
      await page.getByRole('textbox', { name: 'Reason' }).fill('vendor support');
      await page.getByRole('button', { name: 'Allow', exact: true }).click();
      const panel = page.getByRole('alert', { name: 'High-risk allow' });
      await panel.getByText('HIGH RISK').waitFor();
      await accessibleInBothThemes(page, 'main');
      await panel.getByRole('button', { name: 'I understand — allow it anyway' }).click();
      await page.getByText('portal.teamviewer.com added to the allowlist.').waitFor();
      const allow = (await asSuperAdmin<Json[]>('GET', '/api/tolvane/lists/allow')).body;
      expect(allow.find((r) => r.domain === 'portal.teamviewer.com')).toMatchObject({
        reason: 'vendor support',
        enabled: true,
      });

      await goTo(page, 'Access', 'Denylist');
      await page.getByText('REMOTE-ACCESS TOOLS · 4').waitFor();
      await page.getByRole('button', { name: 'Bulk import' }).click();
      await page
        .getByRole('textbox', { name: 'Domains to import' })
        .fill('# partners\nleaky-share.example.com, copies files out\nnot a domain\n*.wetransfer.com');
      await accessibleInBothThemes(page, 'main');
      await page.getByRole('button', { name: 'Import', exact: true }).click();
      await page.getByText('Import: 1 added, 1 already present, 1 invalid — not a domain.').waitFor();
      await page.getByText('leaky-share.example.com').waitFor();

      await page.getByRole('switch', { name: 'Disable leaky-share.example.com' }).click();
      await page.getByRole('switch', { name: 'Enable leaky-share.example.com' }).waitFor();
      await page.getByRole('button', { name: 'Remove leaky-share.example.com' }).click();
      const dialog = page.getByRole('dialog', { name: 'Remove from the denylist' });
      await settled(dialog);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await dialog.getByRole('button', { name: 'Remove' }).click();
      await page.getByText('leaky-share.example.com removed.').waitFor();
    },
  );

  test(
    'creates a policy from a template, publishes version 2, assigns it to a department and a machine, unassigns',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      const [vm] = (await allVms()).filter((v) => v.employeeName);
      await openSection(page, consoleUrl('/'), 'Governance', 'Policies');
      await page.getByText('TEMPLATES (OPT-IN)').waitFor();
      await accessibleInBothThemes(page, 'main');
      await page
        .getByRole('article', { name: 'Data protection baseline', exact: true })
        .getByRole('button', { name: 'Apply' })
        .click();
      const apply = page.getByRole('dialog', { name: 'New policy from “Data protection baseline”' });
      await settled(apply);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await apply.getByRole('button', { name: 'Create' }).click();
      await page.getByText('Policy created from template.').waitFor();

      const card = page.getByRole('article', { name: 'Data protection baseline policy', exact: true });
      await card.getByRole('button', { name: /^Data protection baseline policy/ }).click();
      await card.getByText(/^RULES · v1 · [0-9a-f]{10}$/).waitFor();
      await card.getByRole('button', { name: 'Add rule' }).click();
      await card.getByRole('combobox', { name: 'Target kind' }).last().selectOption('Domain');
      await card.getByRole('textbox', { name: 'Target key' }).last().fill('*.ngrok.io');
      await card.getByRole('button', { name: 'Save as new version' }).click();
      await page.getByText('New version saved.').waitFor();
      await card.getByText(/^RULES · v2 · [0-9a-f]{10}$/).waitFor();

      await card.getByRole('combobox', { name: 'Scope level' }).selectOption({ label: 'Department' });
      await card.getByRole('textbox', { name: 'Department' }).fill('Finance');
      await card.getByRole('button', { name: 'Assign', exact: true }).click();
      await card.getByText('— Department: Finance').waitFor();
      await card.getByRole('combobox', { name: 'Scope level' }).selectOption({ label: 'Vm' });
      await card.getByRole('combobox', { name: 'Machine' }).selectOption({ value: vm!.id });
      await card.getByRole('button', { name: 'Assign', exact: true }).click();
      await card.getByText(`— ${vm!.name}`).waitFor();
      await accessibleInBothThemes(page, 'main');

      const policies = (await asSuperAdmin<Json[]>('GET', '/api/tolvane/policies')).body;
      const id = policies.find((p) => p.name === 'Data protection baseline policy')!.id;
      const detail = (await asSuperAdmin<Json>('GET', `/api/tolvane/policies/${id}`)).body;
      expect(detail.currentVersion.versionNumber).toBe(2);
      expect(detail.currentVersion.rules.map((r: Json) => r.target)).toContain('*.ngrok.io');
      expect(detail.assignments.map((a: Json) => a.scopeLabel)).toEqual(['Department: Finance', vm!.name]);

      await card.getByRole('button', { name: 'Remove assignment' }).first().click();
      await expect.poll(async () => card.getByRole('button', { name: 'Remove assignment' }).count()).toBe(1);
      const after = (await asSuperAdmin<Json>('GET', `/api/tolvane/policies/${id}`)).body;
      expect(after.assignments.map((a: Json) => a.scopeLabel)).toEqual([vm!.name]);
    },
  );

  test(
    'sets a file-transfer cap for one machine, blocks a Google service, approves a GitHub repository with a preset',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      const [vm] = (await allVms()).filter((v) => v.employeeName);
      await openSection(page, consoleUrl('/'), 'Data', 'File Transfer & DLP');
      await page.getByText('No overrides — every machine follows the organization default.').waitFor();
      await page.getByText('Consumer cloud storage').waitFor();
      await accessibleInBothThemes(page, 'main');
      await page.getByRole('combobox', { name: 'Machine' }).selectOption({ value: vm!.id });
      await page.getByRole('textbox', { name: 'Override cap (MB)' }).fill('5');
      await page.getByRole('textbox', { name: 'Override allowed types' }).fill('.PDF, pdf, Docx');
      await page.getByRole('button', { name: 'Add override' }).click();
      await page.getByText('Override added.').waitFor();
      await page.getByText('5 MB').waitFor();
      const dlp = (await asSuperAdmin<Json[]>('GET', '/api/tolvane/dlp/policies')).body;
      expect(dlp.find((p) => p.scopeSubjectId === vm!.id)).toMatchObject({
        maxBytes: 5 * 1048576,
        allowedExtensions: ['pdf', 'docx'],
        scopeLevel: 6,
      });

      await goTo(page, 'Data', 'Google Workspace');
      await page.getByRole('button', { name: 'Block Drive for everyone' }).click();
      await expect
        .poll(async () => {
          const views = (await asSuperAdmin<Json[]>('GET', '/api/tolvane/google-workspace/policies')).body;
          return views.find((v) => v.service === 'Drive')?.effectiveDecision;
        })
        .toBe('Block');
      await page.getByRole('button', { name: 'Show overrides for Drive' }).click();
      await page
        .getByText('No overrides — every machine follows the organization rule (or has no rule).')
        .waitFor();
      await accessibleInBothThemes(page, 'main');

      await goTo(page, 'Data', 'GitHub Access Control');
      await page.getByText('No approved GitHub resources yet.').waitFor();
      await page.getByRole('textbox', { name: 'GitHub URL' }).fill('https://github.com/acme/widgets.git');
      await page.getByRole('button', { name: 'Add resource' }).click();
      await page.getByText('Resource added.').waitFor();
      await page.getByRole('button', { name: 'Edit permissions for github.com/acme/widgets' }).click();
      await page.getByRole('button', { name: 'Contributor' }).click();
      await accessibleInBothThemes(page, 'main');
      await page.getByRole('button', { name: 'Save permissions' }).click();
      await page.getByText('Permissions saved.').waitFor();
      await page.getByText('Browser · Clone · Fetch · Pull · Push · Create branch · Releases').waitFor();
      const resources = (await asSuperAdmin<Json[]>('GET', '/api/tolvane/github/resources')).body;
      expect(resources.find((r) => r.repo === 'widgets')).toMatchObject({
        owner: 'acme',
        allowPush: true,
        allowApi: false,
      });
    },
  );
});
