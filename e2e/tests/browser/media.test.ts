// The media browsers in a browser. Recordings: a seeded recording plays and seeks, one and a selection
// are deleted, a confirmation meets a selection that changed meanwhile, and everything of one machine
// goes through a background job with its banner. Screenshots: the days with their counts, the viewer
// stepping by keyboard across a page boundary, a date range, and the five kinds of deletion. The pages
// and their dialogs pass axe-core in both themes.
import { describe, expect } from 'vitest';
import type { Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { chooseMediaEmployee, sectionTitle, submitSignIn } from '../../src/consolePage.ts';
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
async function machineWithMedia(kind: 'Recording' | 'Screenshot' = 'Recording'): Promise<Vm> {
  const pending = await asSuperAdmin<{ items: { virtualMachineId: string; employeeName: string }[] }>(
    'GET',
    `/api/media-archive/pending?kind=${kind}&limit=1`,
  );
  const item = pending.body.items[0]!;
  return { id: item.virtualMachineId, employeeName: item.employeeName };
}

interface DayCount {
  date: string;
  count: number;
}

const shots = (n: number): string => `${n} screenshot${n === 1 ? '' : 's'}`;

/** A day's label as the console writes it, in the browser's own locale. */
function dayLabel(page: Page, date: string): Promise<string> {
  return page.evaluate((d) => {
    const [y, m, day] = d.split('-').map(Number);
    return new Date(y!, m! - 1, day!).toLocaleDateString(undefined, {
      weekday: 'long',
      month: 'long',
      day: 'numeric',
      year: 'numeric',
    });
  }, date);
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

  test(
    'screenshots: days, the viewer across a page boundary, a range, one, a selection, a day and all through a job',
    { timeout: 300_000 },
    async ({ page, consoleUrl }) => {
      const vm = await machineWithMedia('Screenshot');
      // More than a page of today's screenshots on top of the demo estate's older days.
      await control('POST', '/media/uploads', { vmId: vm.id, kind: 'Screenshot', count: 110 });

      await signIn(page, consoleUrl('/'));
      const offset = await page.evaluate(() => -new Date().getTimezoneOffset());
      const days = (
        await asSuperAdmin<DayCount[]>('GET', `/api/vms/${vm.id}/screenshots/days?utcOffsetMinutes=${offset}`)
      ).body;
      const total = days.reduce((sum, d) => sum + d.count, 0);
      expect(days.length).toBeGreaterThan(2);
      expect(total).toBeGreaterThan(110);
      expect(total).toBeLessThanOrEqual(200);
      const today = days[0]!;
      expect(today.count).toBeGreaterThan(100);

      await page.goto(consoleUrl('/screenshots'));
      await chooseMediaEmployee(page, vm.employeeName);
      const list = page.getByRole('region', { name: `Screenshots of ${vm.employeeName}` });
      const caption = (n: number) => list.getByText(`TASK SCREENSHOTS · ${n}`, { exact: true });
      await caption(total).waitFor({ timeout: 30_000 });
      // Page 1 is all today's: the day's count from the day list, and how many of them are shown.
      const todayGroup = list.getByRole('region', { name: await dayLabel(page, today.date) });
      await todayGroup.getByText(`${shots(today.count)} · 100 shown`).waitFor();
      const cards = list.getByRole('button', { name: /^Open screenshot from/ });
      expect(await cards.count()).toBe(100);
      await expectAccessibleInBothThemes(page, 'main');

      // The viewer from the page's last card steps by keyboard onto page 2 and back.
      await cards.last().click({ timeout: 30_000 });
      const viewer = page.getByRole('dialog', { name: 'Screenshot viewer' });
      await viewer.getByText(`· 100 of ${total}`).waitFor();
      await viewer.getByRole('img').waitFor();
      expect(await viewer.getByRole('img').getAttribute('src')).toMatch(/^blob:/);
      await page.keyboard.press('ArrowRight');
      await viewer.getByText(`· 101 of ${total}`).waitFor({ timeout: 30_000 });
      await viewer.getByRole('img').waitFor({ timeout: 30_000 });
      await page.keyboard.press('ArrowLeft');
      await viewer.getByText(`· 100 of ${total}`).waitFor({ timeout: 30_000 });
      await viewer.getByRole('img').waitFor({ timeout: 30_000 });
      await settled(viewer);
      await expectAccessibleInBothThemes(page, '[role="dialog"]');
      await page.keyboard.press('Escape');
      await viewer.waitFor({ state: 'detached' });

      // Page 2: the rest of today and the older days, each with its full count.
      await page
        .getByRole('navigation', { name: 'screenshots pages (top)' })
        .getByRole('button', { name: 'Next' })
        .click();
      await expect.poll(() => cards.count(), { timeout: 30_000 }).toBe(total - 100);
      await todayGroup.getByText(`${shots(today.count)} · ${today.count - 100} shown`).waitFor();
      for (const day of days.slice(1)) {
        const group = list.getByRole('region', { name: await dayLabel(page, day.date) });
        await group.getByText(shots(day.count), { exact: true }).waitFor();
      }

      // A range of one day: only its screenshots, then all of them deleted.
      const oldest = days.at(-1)!;
      const oldestLabel = await dayLabel(page, oldest.date);
      await list.getByRole('textbox', { name: 'From', exact: true }).fill(oldest.date);
      expect(await list.getByRole('button', { name: 'Delete this range' }).count()).toBe(0);
      await list.getByRole('textbox', { name: 'To', exact: true }).fill(oldest.date);
      await caption(oldest.count).waitFor({ timeout: 30_000 });
      await expect.poll(() => cards.count(), { timeout: 30_000 }).toBe(oldest.count);
      await list.getByRole('button', { name: 'Delete this range' }).click();
      let dialog = page.getByRole('alertdialog', { name: 'Delete screenshots in this date range' });
      await settled(dialog);
      await dialog.getByText(oldestLabel, { exact: true }).waitFor();
      await expectAccessibleInBothThemes(page, '[role="alertdialog"]');
      await dialog.getByRole('button', { name: `Delete ${shots(oldest.count)}` }).click();
      await list.getByText(new RegExp(`^Deleted ${shots(oldest.count)} · .* freed\\.$`)).waitFor();
      await list.getByText('No screenshots in this date range').waitFor({ timeout: 30_000 });
      await list.getByRole('button', { name: 'Clear', exact: true }).click();
      let left = total - oldest.count;
      await caption(left).waitFor({ timeout: 30_000 });

      // One from its card, one from the viewer (which closes with it).
      await list
        .getByRole('button', { name: /^Delete screenshot from/ })
        .first()
        .click();
      dialog = page.getByRole('alertdialog', { name: 'Delete screenshot' });
      await settled(dialog);
      await expectAccessibleInBothThemes(page, '[role="alertdialog"]');
      await dialog.getByRole('button', { name: 'Delete screenshot' }).click();
      await list.getByText('Screenshot deleted.').waitFor();
      await caption(--left).waitFor({ timeout: 30_000 });
      await cards.first().click({ timeout: 30_000 });
      await viewer.getByRole('button', { name: 'Delete this screenshot' }).click();
      await dialog.getByRole('button', { name: 'Delete screenshot' }).click();
      await caption(--left).waitFor({ timeout: 30_000 });
      await viewer.waitFor({ state: 'detached' });

      // A selection of two.
      const boxes = list.getByRole('checkbox', { name: /^Select screenshot from/ });
      await boxes.nth(0).click();
      await boxes.nth(1).click();
      await page.getByRole('region', { name: 'Selection' }).getByText('2 screenshots selected').waitFor();
      await page.getByRole('button', { name: 'Delete selected' }).click();
      dialog = page.getByRole('alertdialog', { name: 'Delete 2 selected screenshots' });
      await dialog.getByRole('button', { name: 'Delete 2 screenshots' }).click();
      await list.getByText(/^Deleted 2 screenshots · .* freed\.$/).waitFor();
      left -= 2;
      await caption(left).waitFor({ timeout: 30_000 });

      // All of today: enough that the count must be typed.
      const todayLabel = await dayLabel(page, today.date);
      await todayGroup.getByRole('button', { name: 'Delete all from this day' }).click();
      dialog = page.getByRole('alertdialog', { name: `Delete all screenshots from ${todayLabel}` });
      await settled(dialog);
      let confirm = dialog.getByRole('button', { name: /^Delete \d+ screenshots$/ });
      const todayLeft = Number((await confirm.textContent())!.replace(/\D/g, ''));
      expect(todayLeft).toBe(today.count - 4);
      expect(await confirm.isDisabled()).toBe(true);
      await dialog.getByRole('textbox').fill(` ${todayLeft} `);
      await confirm.click();
      await list.getByText(new RegExp(`^Deleted ${todayLeft} screenshots · .* freed\\.$`)).waitFor();
      left -= todayLeft;
      await caption(left).waitFor({ timeout: 30_000 });

      // Everything of the machine, enough for a background job with its banner.
      await control('POST', '/media/uploads', { vmId: vm.id, kind: 'Screenshot', count: 230 });
      await list.getByRole('button', { name: 'Refresh' }).click();
      await caption(left + 230).waitFor({ timeout: 30_000 });
      await list.getByRole('button', { name: 'Delete all for employee' }).click();
      dialog = page.getByRole('alertdialog', { name: `Delete all screenshots for ${vm.employeeName}` });
      await settled(dialog);
      confirm = dialog.getByRole('button', { name: /^Delete \d+ screenshots$/ });
      expect(await confirm.textContent()).toBe(`Delete ${left + 230} screenshots`);
      await dialog.getByText(/deleted in the background with progress shown here/).waitFor();
      await dialog.getByRole('textbox').fill(String(left + 230));
      await confirm.click();
      const banner = list.getByRole('status', { name: 'Background deletion' });
      await banner
        .getByText(new RegExp(`· all screenshots for ${vm.employeeName} · \\d+ of ${left + 230}`))
        .waitFor({ timeout: 30_000 });
      await expectAccessibleInBothThemes(page, 'main');
      await list
        .getByText(new RegExp(`^Deleted ${left + 230} screenshots · .* freed\\.$`))
        .waitFor({ timeout: 60_000 });
      await list.getByText('No screenshots yet').waitFor({ timeout: 30_000 });
      expect(await banner.count()).toBe(0);
    },
  );
});
