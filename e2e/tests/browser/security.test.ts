// The Security Center: a lockout released at once and one released by its timer when the service's
// clock passes it, the snapshot of a violation, and axe on the page and its dialogs in both themes.
import { describe, expect } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { superAdmin } from '../../src/sim.ts';
import { fullyGrantedVm } from '../../src/agents.ts';
import { control } from '../../src/serviceApi.ts';

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

/** A tamper attempt on an online machine whose policy locks the screen; `detail` finds its row. */
async function lockout(detail: string): Promise<void> {
  // Jane Doe's machine has its own policy with Violation lockout on and maintenance mode off.
  const vmId = await fullyGrantedVm();
  await control('POST', '/violations', { vmId, type: 'TamperAttempt', severity: 'Critical', detail });
}

const row = (page: Page, detail: string): Locator =>
  page.getByRole('list', { name: 'Security violations' }).getByRole('listitem').filter({ hasText: detail });

async function openSecurityCenter(page: Page, url: string): Promise<void> {
  const admin = await superAdmin();
  await page.goto(url);
  await submitSignIn(page, admin.email, admin.password);
  await sectionTitle(page, 'Security Center').waitFor();
  await page.getByText('VERIFIED CONTROLS').waitFor();
}

describe('security center (browser)', () => {
  test(
    'releases one lockout now and another by its timer',
    { timeout: 120_000 },
    async ({ page, consoleUrl }) => {
      await lockout('e2e: release now');
      await lockout('e2e: release by timer');
      await openSecurityCenter(page, consoleUrl('/security'));
      const now = row(page, 'e2e: release now');
      await now.waitFor();
      await expect.poll(() => now.getByText('LOCKED', { exact: true }).count()).toBe(1);
      await row(page, 'e2e: release by timer')
        .getByAltText('Snapshot taken at the moment of the tamper attempt')
        .waitFor();
      await accessibleInBothThemes(page, 'main');

      await now.getByRole('button', { name: 'Unfreeze' }).click();
      const unfreeze = page.getByRole('dialog', { name: 'Unfreeze this machine' });
      await settled(unfreeze);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await unfreeze.getByRole('button', { name: 'Unfreeze' }).click();
      await unfreeze.waitFor({ state: 'detached' });
      await now.waitFor({ state: 'detached' });

      const timed = row(page, 'e2e: release by timer');
      await timed.getByRole('button', { name: 'Put a timer' }).click();
      const timer = page.getByRole('dialog', { name: 'Put a timer' });
      await settled(timer);
      await accessibleInBothThemes(page, '[role="dialog"]');
      await timer.getByRole('radio', { name: '15 min' }).click();
      await timer.getByRole('button', { name: 'Set timer' }).click();
      await timer.waitFor({ state: 'detached' });
      await timed.getByText(/^AUTO-RELEASE /).waitFor();
      await accessibleInBothThemes(page, 'main');
      expect(await timed.getByRole('button', { name: 'Put a timer' }).count()).toBe(0);

      // Not yet due: still locked after ten minutes of service time.
      expect((await control<{ released: number }>('POST', '/clock/advance', { minutes: 10 })).released).toBe(
        0,
      );
      await page.getByRole('button', { name: 'Refresh violations' }).click();
      await timed.getByRole('button', { name: 'Unfreeze' }).waitFor();
      expect((await control<{ released: number }>('POST', '/clock/advance', { minutes: 6 })).released).toBe(
        1,
      );
      await page.getByRole('button', { name: 'Refresh violations' }).click();
      await timed.waitFor({ state: 'detached' });

      await page.getByRole('checkbox', { name: 'Include cleared violations' }).check();
      await timed.getByText(/^CLEARED /).waitFor();
      expect(
        await timed
          .getByRole('button')
          .filter({ hasText: /Unfreeze|Clear/ })
          .count(),
      ).toBe(0);
    },
  );

  test(
    'enlarges a snapshot and closes it with a click',
    { timeout: 90_000 },
    async ({ page, consoleUrl }) => {
      await lockout('e2e: snapshot');
      await openSecurityCenter(page, consoleUrl('/security'));
      const thumb = row(page, 'e2e: snapshot').getByAltText(
        'Snapshot taken at the moment of the tamper attempt',
      );
      await thumb.click();
      const enlarged = page.getByRole('dialog', { name: 'Tamper snapshot' });
      await settled(enlarged);
      await accessibleInBothThemes(page, '[role="dialog"]');
      const size = await enlarged.getByRole('img').evaluate((img) => ({
        w: (img as HTMLImageElement).naturalWidth,
        h: (img as HTMLImageElement).naturalHeight,
      }));
      expect(size.w).toBeGreaterThan(0);
      await enlarged.click();
      await enlarged.waitFor({ state: 'detached' });
    },
  );
});
