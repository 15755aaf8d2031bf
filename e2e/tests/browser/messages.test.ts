// Support messaging both ways: an employee sends a picture, an administrator answers with an SVG that
// carries a script, unread counts on both sides, and the conversation is deleted. Pictures show inline
// only when they are raster images; the SVG is only ever a download and its script never runs.
import { describe, expect } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { applyTheme, seriousViolations, settled } from '../../src/axe.ts';
import { test } from '../../src/browser.ts';
import { sectionTitle, submitSignIn } from '../../src/consolePage.ts';
import { portalSignIn } from '../../src/portalPage.ts';
import { account, superAdmin } from '../../src/sim.ts';

// A 2×2 red PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVR4nGP8z8DAwMDAxMDAwMDAAAANHQEDasKb6QAAAABJRU5ErkJggg==',
  'base64',
);
const SVG = Buffer.from(
  '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">' +
    '<script>localStorage.setItem("svgRan", "yes"); window.top.svgRan = true;</script></svg>',
);

async function accessibleInBothThemes(page: Page, selector: string): Promise<void> {
  for (const theme of ['light', 'dark'] as const) {
    await applyTheme(page, theme);
    expect(await seriousViolations(page, selector), `${selector} in ${theme}`).toEqual([]);
  }
}

async function scriptRan(page: Page): Promise<boolean> {
  return page.evaluate(
    () =>
      localStorage.getItem('svgRan') !== null || (window as unknown as { svgRan?: boolean }).svgRan === true,
  );
}

async function employeePortal(browser: Browser, url: string, email: string, password: string): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1200, height: 850 } });
  context.setDefaultTimeout(10_000);
  const portal = await context.newPage();
  await portal.goto(url);
  await portalSignIn(portal, email, password);
  await portal.getByRole('button', { name: /Messages/ }).waitFor();
  return portal;
}

describe('support messages (browser)', () => {
  test(
    'messages and files travel both ways, unread counts follow, and the conversation is deleted',
    { timeout: 180_000 },
    async ({ page, browser, consoleUrl }) => {
      const jane = await account((a) => a.email === 'jane.doe@orvalis.test', 'Jane Doe');
      const portal = await employeePortal(browser, consoleUrl('/employee'), jane.email, jane.password);

      // The administrator has the Messages page open on the newest conversation, not Jane's.
      const admin = await superAdmin();
      await page.goto(consoleUrl('/messages'));
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Messages').waitFor();
      await page
        .getByRole('region', { name: /^Conversation with / })
        .getByRole('list', { name: 'Messages' })
        .waitFor();

      // The employee writes with a picture attached.
      const workspaceNav = portal.getByRole('navigation', { name: 'Workspace' });
      await workspaceNav.getByRole('button', { name: /Messages/ }).click();
      const panel = portal.getByRole('region', { name: 'Support team conversation' });
      await panel.getByRole('list', { name: 'Messages' }).waitFor();
      await accessibleInBothThemes(portal, '[aria-label="Support team conversation"]');
      await panel
        .getByTestId('attach-input')
        .setInputFiles({ name: 'error.png', mimeType: 'image/png', buffer: PNG });
      await panel.getByRole('listitem').filter({ hasText: 'error.png' }).waitFor();
      await panel.getByRole('textbox', { name: 'Message' }).fill('The build fails, screenshot attached');
      await panel.getByRole('button', { name: 'Send' }).click();
      await panel.getByText('The build fails, screenshot attached').waitFor();
      await panel.getByRole('img', { name: 'error.png' }).waitFor();
      // Away from the conversation, so the reply below stays unread for the employee.
      await workspaceNav.getByRole('button', { name: 'Overview' }).click();

      // The administrator, with another conversation open, sees it arrive unread and opens it.
      const janeEntry = page
        .getByRole('navigation', { name: 'Conversations' })
        .getByRole('button', { name: /Jane Doe/ });
      await janeEntry.getByLabel('1 unread').waitFor({ timeout: 20_000 });
      await janeEntry.click();
      const thread = page.getByRole('region', { name: 'Conversation with Jane Doe' });
      const picture = thread.getByRole('img', { name: 'error.png' });
      await picture.waitFor();
      expect(await picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(2);
      await expect.poll(() => janeEntry.getByLabel('1 unread').count()).toBe(0);
      await accessibleInBothThemes(page, 'main');

      // The answer carries an SVG with a script: a download tile, never shown or opened.
      await thread
        .getByTestId('attach-input')
        .setInputFiles({ name: 'logo.svg', mimeType: 'image/svg+xml', buffer: SVG });
      await thread.getByRole('textbox', { name: 'Reply' }).fill('Here is the logo');
      await thread.getByRole('textbox', { name: 'Reply' }).press('Enter');
      const tile = thread.getByRole('button', { name: /logo\.svg/ });
      await tile.waitFor();
      await tile.getByText(/· tap to download$/).waitFor();
      expect(await thread.getByRole('img', { name: 'logo.svg' }).count()).toBe(0);
      const [download] = await Promise.all([page.waitForEvent('download'), tile.click()]);
      expect(download.suggestedFilename()).toBe('logo.svg');
      expect(await scriptRan(page)).toBe(false);

      // The employee's unread count shows the reply; the SVG is a download there too.
      await portal.reload();
      const open = workspaceNav.getByRole('button', { name: /Messages/ });
      await open.getByLabel('1 unread').waitFor();
      await open.click();
      const svgTile = panel.getByRole('button', { name: /logo\.svg/ });
      await svgTile.waitFor();
      expect(await panel.getByRole('img', { name: 'logo.svg' }).count()).toBe(0);
      const [saved] = await Promise.all([portal.waitForEvent('download'), svgTile.click()]);
      expect(saved.suggestedFilename()).toBe('logo.svg');
      expect(await scriptRan(portal)).toBe(false);
      await panel
        .getByText(/· Read$/)
        .first()
        .waitFor();

      // The administrator deletes the whole conversation.
      await thread.getByRole('button', { name: 'Conversation options' }).click();
      await page.getByRole('menuitem', { name: 'Delete conversation' }).click();
      const dialog = page.getByRole('alertdialog', { name: 'Delete conversation' });
      await settled(dialog);
      const confirm = dialog.getByRole('button', { name: 'Delete conversation' });
      expect(await confirm.isDisabled()).toBe(true);
      await dialog.getByRole('textbox').fill(' Jane Doe ');
      await accessibleInBothThemes(page, '[role="alertdialog"]');
      await confirm.click();
      await page
        .getByText(/^Conversation deleted: \d+ message\(s\) and 2 attachment\(s\) removed\.$/)
        .waitFor();
      await thread.getByText(/Conversation deleted by administrator ·/).waitFor();
      expect(await thread.getByRole('img').count()).toBe(0);

      await panel.getByRole('button', { name: 'Conversation options' }).click();
      await portal.getByRole('menuitem', { name: 'Refresh' }).click();
      await panel.getByText(/Conversation deleted by administrator ·/).waitFor();
      expect(await panel.getByText('Here is the logo').count()).toBe(0);
      await portal.context().close();
    },
  );
});
