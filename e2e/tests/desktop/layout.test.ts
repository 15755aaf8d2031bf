// The frame inside the desktop host's own engine, at the same widths and by the same rules as in the
// browser: its older engine once let the top bar and the sidebar scroll away with the page.
import { describe, expect } from 'vitest';
import { byRole, test } from '../../src/hostFixture.ts';
import {
  FRAME_PROBE,
  LOADED_FONTS,
  LAYOUT_WIDTHS,
  layoutShot,
  VM_TABLE_PROBE,
  type FrameReport,
  type TableReport,
} from '../../src/layout.ts';
import { APP_ORIGIN } from '../../src/settings.ts';
import { superAdmin } from '../../src/sim.ts';

const WELCOMED = `[...document.querySelectorAll('h2')].some((h) => h.textContent.startsWith('Welcome back, '))`;

describe('layout (desktop host)', () => {
  test('the frame fits every width and stays in place', { timeout: 180_000 }, async ({ page }) => {
    const admin = await superAdmin();
    await (await page.waitForSelector('#signin-email'))!.type(admin.email);
    await (await page.waitForSelector('#signin-password'))!.type(admin.password);
    await (await byRole(page, 'button', 'Sign In'))!.click();
    await page.waitForFunction(WELCOMED);

    try {
      for (const width of LAYOUT_WIDTHS) {
        await page.setViewport({ width, height: 900 });
        await page.goto(`${APP_ORIGIN}/`);
        await page.waitForFunction(WELCOMED);
        const dashboard = (await page.evaluate(FRAME_PROBE)) as FrameReport;
        await page.screenshot({ path: layoutShot('desktop', `dashboard-${width}`) });
        expect(dashboard, `dashboard at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        expect(dashboard.scrolled, `dashboard at ${width} is taller than the window`).toBeGreaterThan(0);
        expect([dashboard.barTop, dashboard.sideTop ?? 0], `top bar and sidebar at ${width}`).toEqual([0, 0]);

        await page.goto(`${APP_ORIGIN}/vms`);
        await page.waitForSelector('table[aria-label="Virtual machines"] tbody button');
        if (width === 1440) {
          // Drawn in the packaged typefaces, with no font host to reach.
          expect(await page.evaluate(LOADED_FONTS)).toEqual(
            expect.arrayContaining(['Inter Variable', 'JetBrains Mono Variable']),
          );
        }
        const vms = (await page.evaluate(FRAME_PROBE)) as FrameReport;
        await page.screenshot({ path: layoutShot('desktop', `vms-${width}`) });
        expect(vms, `virtual machines at ${width}`).toMatchObject({ width, outside: [], overflow: 0 });
        const table = (await page.evaluate(VM_TABLE_PROBE)) as TableReport;
        expect(table.rows).toBeGreaterThan(0);
        expect(table.wrappedNames, `names at ${width}`).toEqual([]);
        if (width >= 1024) expect(table.hiddenActions, `actions at ${width}`).toEqual([]);
      }
    } finally {
      const session = await page.target().createCDPSession();
      await session.send('Emulation.clearDeviceMetricsOverride');
      await session.detach();
    }
  });
});
