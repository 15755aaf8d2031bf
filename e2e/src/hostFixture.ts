// Desktop-mode fixtures: one desktop and one host per file; every test starts from a reset estate, no
// cookies, no storage, on the packaged console's start page. A failed test leaves its screenshot and
// console log.
import type { Page } from 'puppeteer-core';
import { test as base } from 'vitest';
import { keepArtefacts } from './artefacts.ts';
import { startDesktop, type Desktop } from './desktop.ts';
import { startHost, type RunningHost } from './host.ts';
import { APP_ORIGIN } from './settings.ts';
import { sim } from './sim.ts';

/** What the host reports as this computer's name in the tests. */
export const DEVICE_NAME = 'E2E-DESK-ÅNGSTRÖM';

export interface HostFixtures {
  desktop: Desktop;
  host: RunningHost;
  page: Page;
}

export const test = base.extend<HostFixtures>({
  desktop: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const desktop = await startDesktop();
      await use(desktop);
      await desktop.stop();
    },
    { scope: 'file' },
  ],
  host: [
    async ({ desktop }, use) => {
      const host = await startHost(desktop, { COMPUTERNAME: DEVICE_NAME });
      await use(host);
      await host.stop();
    },
    { scope: 'file' },
  ],
  page: async ({ host, task }, use) => {
    await sim.reset();
    const { page } = host;
    const session = await page.target().createCDPSession();
    await session.send('Network.clearBrowserCookies');
    await session.detach();
    await page.goto(`${APP_ORIGIN}/`);
    await page.evaluate(() => {
      window.localStorage.clear();
      window.sessionStorage.clear();
    });
    await page.goto(`${APP_ORIGIN}/`);
    host.consoleLog.length = 0;
    await use(page);
    if (task.result?.state === 'fail') {
      host.consoleLog.push('--- host stderr ---', host.stderr());
      await keepArtefacts('desktop', task.name, {
        screenshot: async () => (await page.screenshot({ type: 'png' })) as Uint8Array,
        consoleLog: host.consoleLog,
      });
    }
  },
});

/** Waits for an element by accessible role and name. */
export function byRole(page: Page, role: string, name: string) {
  return page.waitForSelector(`aria/${name}[role="${role}"]`);
}
