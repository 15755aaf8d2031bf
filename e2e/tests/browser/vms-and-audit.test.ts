// The Virtual Machines page and the audit trail against the stand-in: register a machine, find it in the
// list, delete it; search the audit trail and check that its CSV export holds the rows the page shows.
import { readFileSync } from 'node:fs';
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { superAdmin } from '../../src/sim.ts';

async function signInAt(page: Page, url: string, section: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, section).waitFor();
}

const footer = (page: Page) => page.getByText(/^Showing \d+ of \d+ virtual machines$/);

describe('Virtual Machines and audit trail (browser)', () => {
  test('registers a machine, lists it and deletes it', { timeout: 120_000 }, async ({ page, consoleUrl }) => {
    await signInAt(page, consoleUrl('/vms'), 'Virtual Machines');
    const count = async (): Promise<number> =>
      Number(/of (\d+)/.exec((await footer(page).textContent()) ?? '')?.[1]);
    // The frame loads the rows after sign-in; wait for them.
    await expect.poll(count, { timeout: 10_000 }).toBeGreaterThan(0);
    const total = await count();

    await page.getByRole('button', { name: 'Add VM', exact: true }).click();
    const wizard = page.getByRole('dialog', { name: 'Add Virtual Machine' });
    await wizard.getByRole('textbox', { name: 'FULL NAME' }).fill('Rui Costa');
    await wizard.getByRole('textbox', { name: 'WORK EMAIL' }).fill('rui.costa@corp.example');
    await wizard.getByRole('combobox', { name: 'DEPARTMENT' }).selectOption('QA');
    await wizard.getByRole('button', { name: 'Continue →' }).click();
    await wizard.getByRole('textbox', { name: 'VM NAME' }).fill('QA-WorkStation-77');
    await wizard.getByRole('textbox', { name: 'TAILSCALE IP' }).fill('100.77.0.7');
    await wizard.getByRole('button', { name: 'Continue →' }).click();
    await wizard.getByText('Connecting (awaiting agent)').waitFor();
    await wizard.getByRole('button', { name: 'Add VM', exact: true }).click();
    await wizard.getByText('VM Added Successfully!').waitFor();
    // The list refreshes at once; the dialog closes by itself.
    await wizard.waitFor({ state: 'detached', timeout: 15_000 });

    const row = page.getByRole('row').filter({ hasText: 'QA-WorkStation-77' });
    await row.waitFor();
    await expect
      .poll(() => footer(page).textContent())
      .toBe(`Showing ${total + 1} of ${total + 1} virtual machines`);
    expect(await row.textContent()).toContain('100.77.0.7');
    expect(await row.getByText('Connecting').first().isVisible()).toBe(true);

    await row.getByRole('button', { name: 'Delete' }).click();
    const confirm = page.getByRole('alertdialog', { name: 'Delete machine' });
    await confirm.getByText(/^QA-WorkStation-77 · VM-[0-9A-F]{6} · Rui Costa$/).waitFor();
    await confirm.getByRole('button', { name: 'Yes, delete permanently' }).click();
    await confirm.waitFor({ state: 'detached' });
    await row.waitFor({ state: 'detached' });
    expect(await footer(page).textContent()).toBe(`Showing ${total} of ${total} virtual machines`);
  });

  test('the CSV export holds the audit rows that the page shows', async ({ page, consoleUrl }) => {
    await signInAt(page, consoleUrl('/logs'), 'Activity Logs');
    await page.getByRole('tab', { name: 'Audit Trail' }).click();
    const pageInfo = page.getByText(/^Page \d+ of \d+ · \d+ total$/);
    const totalShown = async (): Promise<number> =>
      Number(/· (\d+) total/.exec((await pageInfo.textContent()) ?? '')?.[1]);
    await expect.poll(totalShown, { timeout: 10_000 }).toBeGreaterThan(0);
    const everything = await totalShown();
    await page.getByRole('button', { name: 'Denied' }).click();
    await expect.poll(totalShown, { timeout: 10_000 }).not.toBe(everything);
    const total = await totalShown();
    expect(total).toBeGreaterThan(0);

    const table = page.getByRole('table', { name: 'Audit events' });
    const shown = (await table.getByRole('row').all()).slice(1);
    const shownCells = await Promise.all(shown.map((r) => r.getByRole('cell').allTextContents()));
    expect(shownCells.length).toBe(Math.min(total, 25));
    expect(shownCells.every((cells) => cells[5] === 'Denied')).toBe(true);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Export CSV' }).click(),
    ]);
    expect(download.suggestedFilename()).toBe(
      `kendrow-audit-logs-${new Date().toISOString().slice(0, 10)}.csv`,
    );
    const lines = readFileSync(await download.path(), 'utf8')
      .trimEnd()
      .split('\r\n');
    expect(lines[0]).toBe(
      'Id,Timestamp (UTC),Event Type,Actor Id,Actor Name,VM Id,VM Name,Source IP,Result,Metadata',
    );
    const rows = lines.slice(1).map((line) => line.split(','));
    expect(rows).toHaveLength(total);
    // Same rows, same order: time, administrator, source address and result of each shown row.
    const fromCsv = rows
      .slice(0, shownCells.length)
      .map((r) => [r[1]!.slice(0, 19).replace('T', ' '), r[4], r[7] || '—', r[8]]);
    const fromPage = shownCells.map((c) => [c[0], c[2], c[4], c[5]]);
    expect(fromCsv).toEqual(fromPage);
  });
});
