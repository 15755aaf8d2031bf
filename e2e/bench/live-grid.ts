// The Live Monitoring grid under load: five tiles viewing at once on one page, as an administrator
// would watch them. Reports the decoded frames per second of each tile's picture over 20 seconds and
// the CPU the console's browser used meanwhile (its whole process tree, as a share of one core).
//
//   node --import tsx e2e/bench/live-grid.ts
//
// Uses the end-to-end run's console build and stand-in (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move them).

import { processTable, subtree, TICKS_PER_SECOND } from './processes.ts';
import { chromium } from 'playwright-core';
import { buildConsole } from '../src/build.ts';
import { startStandin } from '../src/standin.ts';
import { CHROMIUM, CONSOLE_ORIGIN } from '../src/settings.ts';
import { superAdmin } from '../src/sim.ts';
import { submitSignIn, sectionTitle } from '../src/consolePage.ts';
import { eventually } from '../src/agents.ts';

const MARKER = '--orvalis-live-grid-bench';
const WINDOW_MS = 20_000;

/** CPU seconds used so far by the console's browser: the process started with the marker and all below it. */
function consoleBrowserCpuSeconds(): number {
  const table = processTable();
  const root = [...table].find(
    ([, row]) => row.cmdline.includes(MARKER) && !row.cmdline.includes('--type='),
  )?.[0];
  if (root === undefined) throw new Error('the console browser is not running');
  let total = 0;
  for (const row of subtree(table, root).values()) total += row.ticks;
  return total / TICKS_PER_SECOND;
}

async function main(): Promise<void> {
  await buildConsole();
  const standin = await startStandin();
  // The marker finds the browser's own process; its renderers and helpers are found below it.
  const args = ['--disable-gpu', '--no-first-run', '--disable-dev-shm-usage', MARKER];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  try {
    const context = await browser.newContext({ viewport: { width: 1600, height: 1000 } });
    const page = await context.newPage();
    const admin = await superAdmin();
    await page.goto(`${CONSOLE_ORIGIN}/live`);
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Live Monitoring').waitFor({ timeout: 60_000 });
    const tiles = page.getByRole('article').filter({ hasText: 'VIEW ONLY' });
    await tiles.nth(4).waitFor();
    for (let i = 0; i < 5; i++) await tiles.nth(i).getByRole('button', { name: 'Start viewing' }).click();

    const frames = (): Promise<number[]> =>
      page.$$eval('article video', (videos) =>
        (videos as HTMLVideoElement[]).map((v) => v.getVideoPlaybackQuality().totalVideoFrames),
      );
    await eventually(frames, (f) => f.length === 5 && f.every((n) => n > 30), 'five playing tiles', 120_000);

    const before = await frames();
    const cpuBefore = consoleBrowserCpuSeconds();
    const started = Date.now();
    await new Promise((r) => setTimeout(r, WINDOW_MS));
    const after = await frames();
    const seconds = (Date.now() - started) / 1000;
    const cpu = (consoleBrowserCpuSeconds() - cpuBefore) / seconds;

    const fps = after.map((n, i) => (n - before[i]!) / seconds);
    const fmt = (n: number): string => n.toFixed(1);
    console.log(
      `live-grid: decoded fps per tile with 5 tiles viewing: ${fps.map(fmt).join(', ')} (min ${fmt(Math.min(...fps))}, over ${fmt(seconds)} s)`,
    );
    console.log(`live-grid: console browser CPU meanwhile: ${(cpu * 100).toFixed(0)}% of one core`);
  } finally {
    await browser.close();
    await standin.stop();
  }
}

main().catch((e: unknown) => {
  console.error(`live-grid bench: ${e instanceof Error ? e.stack : String(e)}`);
  process.exit(1);
});
