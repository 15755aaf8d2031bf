// Browser mode: Debian's Chromium, headless and kept off the network, one fresh context per test so every
// test starts with no cookies and no storage. A failed test leaves its screenshot and console log.
import { chromium, type Browser, type Page } from 'playwright-core';
import { test as base } from 'vitest';
import { keepArtefacts } from './artefacts.ts';
import { CHROMIUM, CONSOLE_ORIGIN } from './settings.ts';
import { sim } from './sim.ts';

const FLAGS = [
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-dev-shm-usage',
  // A microphone for talk.
  '--use-fake-device-for-media-stream',
];

// Playwright gives every launch a fresh temporary profile of its own and removes it on close.
function launchBrowser(): Promise<Browser> {
  const args = [...FLAGS];
  // Chromium refuses to run as root with its sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args });
}

export interface BrowserFixtures {
  page: Page;
  /** The console's address for a path such as "/" or "/employee". */
  consoleUrl: (path?: string) => string;
}

export const test = base.extend<
  BrowserFixtures & { browser: Browser; bypassCsp: boolean; estateSize: number | undefined }
>({
  // `test.override({ bypassCsp: true })` sets the console's content policy aside in a file's test
  // contexts only (for injected checking scripts); the console still sends it.
  bypassCsp: false,
  // `test.override({ estateSize: 10_000 })` seeds a large estate for a file's tests (the next plain reset
  // brings the demo estate back).
  estateSize: undefined,
  browser: [
    // eslint-disable-next-line no-empty-pattern
    async ({}, use) => {
      const browser = await launchBrowser();
      await use(browser);
      await browser.close();
    },
    { scope: 'file' },
  ],
  page: async ({ browser, task, bypassCsp, estateSize }, use) => {
    await sim.reset(estateSize);
    const context = await browser.newContext({
      viewport: { width: 1400, height: 900 },
      bypassCSP: bypassCsp,
    });
    // Room for a page drawing beside another lane on two cores; a passing wait takes no longer for it.
    context.setDefaultTimeout(20_000);
    const page = await context.newPage();
    const consoleLog: string[] = [];
    page.on('console', (m) => consoleLog.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => consoleLog.push(`[pageerror] ${e.message}`));
    page.on('requestfailed', (r) => consoleLog.push(`[requestfailed] ${r.method()} ${r.url()}`));
    await use(page);
    if (task.result?.state === 'fail') {
      await keepArtefacts('browser', task.name, {
        screenshot: () => page.screenshot({ fullPage: true }),
        consoleLog,
      });
    }
    await context.close();
  },
  // eslint-disable-next-line no-empty-pattern
  consoleUrl: async ({}, use) => {
    await use((path = '/') => CONSOLE_ORIGIN + path);
  },
});
