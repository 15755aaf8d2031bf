// Desktop mode: the real host in --automation mode (DevTools on a loop-back port, a throw-away profile),
// driven with a DevTools-protocol client of the same age as its web engine (Chromium 102).
import { spawn } from 'node:child_process';
import puppeteer, { type Browser, type Page } from 'puppeteer-core';
import { freePort } from '../../host/tests/integration/host.mjs';
import type { Desktop } from './desktop.ts';
import { HOST_BIN } from './settings.ts';
import { waitUntil } from './wait.ts';

export interface RunningHost {
  browser: Browser;
  page: Page;
  consoleLog: string[];
  stderr: () => string;
  /** The host's process id (to find its windows). */
  pid: number;
  stop: () => Promise<void>;
}

export async function startHost(desktop: Desktop, env: NodeJS.ProcessEnv = {}): Promise<RunningHost> {
  const port = await freePort();
  const child = spawn(HOST_BIN, [`--automation=${port}`], {
    env: { ...desktop.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  child.stderr!.on('data', (d: Buffer) => (stderr += d));
  const exited = new Promise<void>((done) => child.once('exit', () => done()));
  const stop = async (): Promise<void> => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
  };
  try {
    const browserURL = `http://127.0.0.1:${port}`;
    await waitUntil(
      'the host to offer its page',
      async () => {
        if (child.exitCode !== null) throw new Error(`the host ended (${child.exitCode}):\n${stderr}`);
        try {
          const targets = (await (await fetch(`${browserURL}/json`)).json()) as { type: string }[];
          return targets.some((t) => t.type === 'page');
        } catch {
          return false;
        }
      },
      60_000,
      200,
    );
    const browser = await puppeteer.connect({ browserURL, defaultViewport: null });
    const page = (await browser.pages())[0];
    if (!page) throw new Error('the host has no page');
    page.setDefaultTimeout(15_000);
    const consoleLog: string[] = [];
    page.on('console', (m) => consoleLog.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => consoleLog.push(`[pageerror] ${e.message}`));
    return {
      browser,
      page,
      consoleLog,
      stderr: () => stderr,
      pid: child.pid!,
      stop: async () => {
        browser.disconnect();
        await stop();
      },
    };
  } catch (e) {
    await stop();
    throw e;
  }
}

/** Fills the console's sign-in form in the host and presses "Sign In"; what comes next is the caller's to wait for. */
export async function submitHostSignIn(page: Page, email: string, password: string): Promise<void> {
  await (await page.waitForSelector('#signin-email'))!.type(email);
  await (await page.waitForSelector('#signin-password'))!.type(password);
  await (await page.waitForSelector('aria/Sign In[role="button"]'))!.click();
}
