// The recordings browser in a browser: a seeded recording plays and seeks, one and a selection are
// deleted, a confirmation meets a selection that changed meanwhile, and everything of one machine goes
// through a background job with its banner. The page and its dialogs pass axe-core in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { asSuperAdmin, control } from '../../src/serviceApi.ts';
import { superAdmin } from '../../src/sim.ts';

async function expectAccessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), theme).toEqual([]);
  }
}

interface Vm {
  id: string;
  employeeName: string;
}

/** A machine of the demo estate that has recordings and screenshots. */
async function machineWithMedia(): Promise<Vm> {
  const pending = await asSuperAdmin<{ items: { virtualMachineId: string; employeeName: string }[] }>(
    'GET',
    '/api/media-archive/pending?kind=Recording&limit=1',
  );
  const item = pending.body.items[0]!;
  return { id: item.virtualMachineId, employeeName: item.employeeName };
}

async function signIn(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Dashboard').waitFor();
}

describe('media browsers (browser)', () => {
  test(
    'recordings: play and seek, delete one, a selection, a changed selection, and all through a job',
    { timeout: 240_000 },
    async ({ page, consoleUrl }) => {
      const vm = await machineWithMedia();
      // More than 200, so deleting all of them runs in the background, and more than a page.
      await control('POST', '/media/uploads', { vmId: vm.id, kind: 'Recording', count: 230 });

      await signIn(page, consoleUrl('/'));
      await page.goto(consoleUrl('/recordings'));
      await page
        .getByRole('option', { name: new RegExp(vm.employeeName) })
        .first()
        .click();
      const list = page.getByRole('region', { name: `Screen recordings of ${vm.employeeName}` });
      await list.getByText(/^SCREEN RECORDINGS · 2\d\d · .* on this page$/).waitFor();
      await expectAccessibleInBothThemes(page, 'main');

      // Playback from an in-memory address: it decodes, plays on and seeks.
      await list
        .getByRole('button', { name: /^Play recording from/ })
        .first()
        .click();
      const player = page.getByRole('dialog', { name: /^Recording from / });
      const video = player.locator('video');
      await video.waitFor();
      expect(await video.getAttribute('src')).toMatch(/^blob:/);
      await page.waitForFunction(
        () => {
          const v = document.querySelector('video');
          return v !== null && v.currentTime > 1 && v.readyState >= 3;
        },
        undefined,
        { timeout: 20_000 },
      );
      await video.evaluate((v: HTMLVideoElement) => {
        v.pause();
        v.currentTime = 0.5;
      });
      await page.waitForFunction(() => {
        const v = document.querySelector('video');
        return v !== null && !v.seeking && Math.abs(v.currentTime - 0.5) < 0.3 && v.readyState >= 2;
      });
      await expectAccessibleInBothThemes(page, '[role="dialog"]');
      const src = (await video.getAttribute('src'))!;
      await player.getByRole('button', { name: 'Close player' }).click();
      await player.waitFor({ state: 'detached' });
      // The address was released with the player.
      expect(
        await page.evaluate(
          (url) =>
            fetch(url).then(
              () => 'alive',
              () => 'released',
            ),
          src,
        ),
      ).toBe('released');

      // One recording.
      await list
        .getByRole('button', { name: /^Delete recording from/ })
        .first()
        .click();
      let dialog = page.getByRole('alertdialog', { name: 'Delete recording' });
      await settled(dialog);
      await expectAccessibleInBothThemes(page, '[role="alertdialog"]');
      await dialog.getByRole('button', { name: 'Delete recording' }).click();
      await list.getByText(/^Recording deleted · .* freed\.$/).waitFor();

      // A selection of two.
      const boxes = list.getByRole('checkbox', { name: /^Select recording from/ });
      await boxes.nth(0).click();
      await boxes.nth(1).click();
      await page.getByRole('region', { name: 'Selection' }).getByText('2 recordings selected').waitFor();
      await page.getByRole('button', { name: 'Delete selected' }).click();
      dialog = page.getByRole('alertdialog', { name: 'Delete 2 selected recordings' });
      await dialog.getByRole('button', { name: 'Delete 2 recordings' }).click();
      await list.getByText(/^Deleted 2 recordings · .* freed\.$/).waitFor();

      // A recording that goes elsewhere while the dialog is open.
      await boxes.nth(0).click();
      const label = (await boxes.nth(0).getAttribute('aria-label'))!;
      await page.getByRole('button', { name: 'Delete selected' }).click();
      dialog = page.getByRole('alertdialog', { name: 'Delete 1 selected recording' });
      await dialog.waitFor();
      const page1 = await asSuperAdmin<{ items: { id: string; startedUtc: string }[] }>(
        'GET',
        `/api/vms/${vm.id}/recordings/page?page=1&pageSize=100`,
      );
      const gone = page1.body.items.find((r) => label.endsWith(new Date(r.startedUtc).toLocaleString()));
      // The test's and the browser's locale agree on the stand-in machine; fall back to the newest.
      await asSuperAdmin('DELETE', `/api/recordings/${(gone ?? page1.body.items[0]!).id}`);
      await dialog.getByRole('button', { name: 'Delete 1 recording' }).click();
      await dialog.getByText('The selection changed. Review it and confirm again.').waitFor();
      await dialog.getByRole('button', { name: 'Cancel' }).click();

      // Everything of the machine: typed count, then the background job to its end.
      await list.getByRole('button', { name: 'Delete all for employee' }).click();
      dialog = page.getByRole('alertdialog', { name: `Delete all recordings for ${vm.employeeName}` });
      await settled(dialog);
      const confirm = dialog.getByRole('button', { name: /^Delete [\d,]+ recordings$/ });
      const count = Number((await confirm.textContent())!.replace(/\D/g, ''));
      expect(count).toBeGreaterThan(200);
      await dialog.getByText(/deleted in the background; you can keep working/).waitFor();
      expect(await confirm.isDisabled()).toBe(true);
      await dialog.getByRole('textbox').fill(String(count));
      await expectAccessibleInBothThemes(page, '[role="alertdialog"]');
      await confirm.click();
      const banner = list.getByRole('status', { name: 'Background deletion' });
      await banner.getByText('Deleting in the background').waitFor();
      await banner
        .getByText(new RegExp(`· all recordings for ${vm.employeeName} · \\d+ of ${count}`))
        .waitFor();
      await expectAccessibleInBothThemes(page, 'main');
      await list
        .getByText(new RegExp(`^Deleted ${count.toLocaleString('en-US')} recordings · .* freed\\.$`))
        .waitFor({ timeout: 60_000 });
      await list.getByText('No recordings yet').waitFor();
      expect(await banner.count()).toBe(0);
    },
  );
});
