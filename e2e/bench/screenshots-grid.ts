// The Screenshots page with 10,000 screenshots of one machine, in headless Chromium with software
// rendering at 1440 × 900. Reports:
//   - first paint: choosing the employee to the first frame with the first page's grid drawn;
//   - a page change: the pager's "Next" click to the first frame with the new page's grid drawn, as
//     median / worst of several (images still loading; that is the network's share);
//   - scrolling the page's grid with every image in: the frame gaps;
//   - stepping in the viewer with the image already in memory: the arrow key to the frame showing it;
//   - memory after the first page and after the page changes and steps: DOM nodes, JS heap (after a
//     collection) and the object URLs alive (the images the page holds).
//
//   node --import tsx e2e/bench/screenshots-grid.ts      (SCREENSHOTS_SKIP_BUILD=1 reuses the build)
//
// SCREENSHOTS_PROFILE=<folder> also writes a CPU profile (page-changes.cpuprofile) and a trace
// (page-changes.trace.json) of the page changes there, for DevTools' Performance panel.
//
// Uses the end-to-end run's console build and ports (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move them).

import { mkdirSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { chromium, type CDPSession, type Page } from 'playwright-core';
import { buildConsole } from '../src/build.ts';
import { startStandin } from '../src/standin.ts';
import { CHROMIUM, CONSOLE_ORIGIN } from '../src/settings.ts';
import { allVms, superAdmin } from '../src/sim.ts';
import { asSuperAdmin, control } from '../src/serviceApi.ts';
import { sectionTitle, submitSignIn } from '../src/consolePage.ts';

const COUNT = Number(process.env.SCREENSHOTS_COUNT ?? 10_000);
const PAGE_CHANGES = 6;
const PROFILE = process.env.SCREENSHOTS_PROFILE ?? '';
const STEPS = 30;

const ms = (n: number): string => `${Math.round(n)} ms`;
const median = (v: number[]): number => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)]!;
const load = (): string =>
  loadavg()
    .map((n) => n.toFixed(2))
    .join(' ');

// The page side of the measurements. It goes in as an init script (through DevTools, which the console's
// content policy does not govern), so no code is evaluated from strings inside the page.
const IN_PAGE = `
(() => {
  const pager = 'nav[aria-label="screenshots pages (top)"]';
  const cards = () => document.querySelectorAll('button[aria-label^="Open screenshot from"]');
  const viewerImage = () => document.querySelector('[role="dialog"] img');
  let live = 0;
  // Every image is a fetch too: room for all of them, so the service calls' timings are kept.
  performance.setResourceTimingBufferSize(100000);
  const make = URL.createObjectURL.bind(URL);
  const revoke = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (o) => { live++; return make(o); };
  URL.revokeObjectURL = (u) => { live--; revoke(u); };
  let before = null;
  // First paint: from the navigation's start to the first frame with a full page of cards.
  const firstGrid = () => {
    if (cards().length === 100) {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { window.__firstGrid = performance.now(); };
      requestAnimationFrame(() => channel.port2.postMessage(0));
    } else requestAnimationFrame(firstGrid);
  };
  if (location.pathname === '/screenshots') requestAnimationFrame(firstGrid);
  // The cards before a page change: the new page's grid is drawn when its cards are new elements (the
  // pager shows the new number a frame or more before the page's screenshots arrive).
  let oldCards = new Set();
  const acts = {
    none: () => { oldCards = new Set(cards()); },
    step: () => {
      before = viewerImage()?.getAttribute('src') ?? null;
      document.querySelector('[role="dialog"]').dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    },
  };
  const checks = {
    page: (n) => {
      const now = cards();
      return document.querySelector(pager + ' [aria-current="page"]')?.textContent === String(n) && now.length === 100 && !oldCards.has(now[0]) && !oldCards.has(now[99]);
    },
    stepped: () => { const img = viewerImage(); return !!img && img.getAttribute('src') !== before && img.complete && img.naturalWidth > 0; },
  };
  window.__bench = {
    liveUrls: () => live,
    // Runs the act and resolves with the time to the first frame painted after the check holds: from
    // the call, and from the input of the first click after it (the click event's time stamp, when the
    // browser took the input; the test driver's checks before it sends the click are not in it).
    timed: (act, check, arg) => new Promise((resolve, reject) => {
      const started = performance.now();
      let input = null;
      document.addEventListener('click', (e) => { input = e.timeStamp; }, { capture: true, once: true });
      performance.mark('bench: ' + act + ' for ' + check);
      acts[act]();
      const poll = () => {
        if (checks[check](arg)) {
          performance.mark('bench: ' + check + ' holds');
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            const now = performance.now();
            resolve({ took: now - started, fromInput: input === null ? null : now - input });
          };
          requestAnimationFrame(() => channel.port2.postMessage(0));
        } else if (performance.now() - started > 30000) reject(new Error(check + ' did not hold in 30 s'));
        else requestAnimationFrame(poll);
      };
      poll();
    }),
    // Scrolls the page 120 px a frame for 3 s, down and back; the gaps between frames.
    scrollGaps: () => new Promise((resolve) => {
      let el = cards()[0];
      while (el && !(el.scrollHeight > el.clientHeight + 10 && /auto|scroll/.test(getComputedStyle(el).overflowY))) el = el.parentElement;
      const s = el || document.scrollingElement;
      const gaps = [];
      let last = 0, end = 0, down = true;
      const frame = (t) => {
        if (last) gaps.push(t - last); else end = t + 3000;
        last = t;
        if (down && s.scrollTop + 120 >= s.scrollHeight - s.clientHeight) down = false;
        else if (!down && s.scrollTop <= 0) down = true;
        s.scrollTop += down ? 120 : -120;
        if (t < end) requestAnimationFrame(frame); else { s.scrollTop = 0; resolve(gaps); }
      };
      requestAnimationFrame(frame);
    }),
  };
})();
`;

type Act = 'none' | 'step';
type Check = 'page' | 'stepped';

interface Timing {
  took: number;
  /** From the input of the click that the act waited for; null when no click came. */
  fromInput: number | null;
}

function timed(page: Page, act: Act, check: Check, arg?: number): Promise<Timing> {
  return page.evaluate(
    ({ act, check, arg }) =>
      (
        window as unknown as { __bench: { timed: (a: string, c: string, n?: number) => Promise<Timing> } }
      ).__bench.timed(act, check, arg),
    { act, check, arg },
  );
}

async function memory(page: Page, cdp: CDPSession): Promise<string> {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const { nodes, urls } = await page.evaluate(() => ({
    nodes: document.getElementsByTagName('*').length,
    urls: (window as unknown as { __bench: { liveUrls: () => number } }).__bench.liveUrls(),
  }));
  return `${nodes.toLocaleString('en')} DOM nodes, ${(usedSize / 1048576).toFixed(1)} MB JS heap, ${urls} object URLs alive`;
}

/** Starts a CPU profile and a trace of the page; the returned function stops both and writes them. */
async function startProfile(cdp: CDPSession, folder: string): Promise<() => Promise<void>> {
  const events: unknown[] = [];
  cdp.on('Tracing.dataCollected', (e: { value: unknown[] }) => events.push(...e.value));
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await cdp.send('Tracing.start', {
    categories: [
      'devtools.timeline',
      'disabled-by-default-devtools.timeline',
      'disabled-by-default-devtools.timeline.frame',
      'blink.user_timing',
      'loading',
      'v8.execute',
    ].join(','),
    transferMode: 'ReportEvents',
  });
  return async () => {
    const { profile } = await cdp.send('Profiler.stop');
    const done = new Promise<void>((resolve) => cdp.once('Tracing.tracingComplete', () => resolve()));
    await cdp.send('Tracing.end');
    await done;
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'page-changes.cpuprofile'), JSON.stringify(profile));
    writeFileSync(join(folder, 'page-changes.trace.json'), JSON.stringify({ traceEvents: events }));
    console.log(`  profile and trace of the page changes written to ${folder}`);
  };
}

/** How long the page's service calls of one kind took (start to the answer's last byte), since `since`. */
async function callTimes(page: Page, path: string, since: number): Promise<number[]> {
  return page.evaluate(
    ({ path, since }) =>
      performance
        .getEntriesByType('resource')
        .filter((e) => e.startTime >= since && new URL(e.name).pathname.endsWith(path))
        .map((e) => (e as PerformanceResourceTiming).responseEnd - e.startTime),
    { path, since },
  );
}

/** Waits until every card of the page has its image (or its "Unavailable"). */
async function imagesIn(page: Page): Promise<void> {
  await page.waitForFunction(
    () =>
      [...document.querySelectorAll('button[aria-label^="Open screenshot from"]')].every(
        (b) => b.querySelector('img') !== null || b.textContent === 'Unavailable',
      ),
    undefined,
    { timeout: 60_000, polling: 100 },
  );
}

async function main(): Promise<void> {
  if (process.env.SCREENSHOTS_SKIP_BUILD !== '1') await buildConsole();
  const standin = await startStandin();
  const args = ['--disable-gpu', '--no-first-run', '--disable-dev-shm-usage'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  try {
    const page = await (await browser.newContext({ viewport: { width: 1440, height: 900 } })).newPage();
    await page.addInitScript({ content: `window.__name = (f) => f;\n${IN_PAGE}` });
    const cdp = await page.context().newCDPSession(page);
    const admin = await superAdmin();
    await page.goto(`${CONSOLE_ORIGIN}/`);
    await submitSignIn(page, admin.email, admin.password);
    await sectionTitle(page, 'Dashboard').waitFor({ timeout: 60_000 });

    // The machine the page chooses on entry (the first employee) gets the screenshots.
    await page.goto(`${CONSOLE_ORIGIN}/screenshots`);
    const first = page.getByRole('option').first();
    await first.waitFor({ timeout: 60_000 });
    const shownRow = (await first.textContent()) ?? '';
    const vm = (await allVms()).find((v) => shownRow.includes(v.employeeName) && shownRow.includes(v.name));
    if (!vm) throw new Error(`no machine for the first employee row "${shownRow}"`);
    const seeded = Date.now();
    for (let made = 0; made < COUNT; made += 2000)
      await control('POST', '/media/uploads', {
        vmId: vm.id,
        kind: 'Screenshot',
        count: Math.min(2000, COUNT - made),
      });
    const listed = await asSuperAdmin<{ totalCount: number }>(
      'GET',
      `/api/vms/${vm.id}/screenshots/page?page=1&pageSize=1`,
    );
    console.log(
      `screenshots-grid: ${listed.body.totalCount.toLocaleString('en')} screenshots of one machine (${COUNT.toLocaleString('en')} uploaded in ${((Date.now() - seeded) / 1000).toFixed(1)} s); load average ${load()}`,
    );

    // A fresh visit: the page opens on that machine.
    await page.goto(`${CONSOLE_ORIGIN}/screenshots`);
    await page
      .getByRole('option', { name: new RegExp(vm.employeeName), selected: true })
      .waitFor({ timeout: 60_000 });
    const firstPaint = (
      await page.waitForFunction(
        () => (window as unknown as { __firstGrid?: number }).__firstGrid,
        undefined,
        { timeout: 60_000 },
      )
    ).jsonValue() as Promise<number>;
    console.log(`  first paint (navigation start to the first page's grid drawn): ${ms(await firstPaint)}`);
    await imagesIn(page);
    console.log(`  memory with the first page: ${await memory(page, cdp)}`);

    const scroll = (await page.evaluate(() =>
      (window as unknown as { __bench: { scrollGaps: () => Promise<number[]> } }).__bench.scrollGaps(),
    )) as number[];
    const over50 = scroll.filter((g) => g > 50).length;
    console.log(
      `  scrolling the grid: median frame ${ms(median(scroll))}, ${over50}/${scroll.length} frames over 50 ms, longest ${ms(Math.max(...scroll))}`,
    );

    const pageTimes: number[] = [];
    const driverTimes: number[] = [];
    const next = page
      .getByRole('navigation', { name: 'screenshots pages (top)' })
      .getByRole('button', { name: 'Next' });
    const since = await page.evaluate(() => performance.now());
    const stopProfile = PROFILE ? await startProfile(cdp, PROFILE) : null;
    for (let i = 0; i < PAGE_CHANGES; i++) {
      await next.waitFor({ timeout: 60_000 });
      // The clock starts in the page just before the click arrives (the click's own delivery is in it).
      const [{ took, fromInput }] = await Promise.all([timed(page, 'none', 'page', i + 2), next.click()]);
      if (fromInput === null) throw new Error('the page change came without a click');
      pageTimes.push(fromInput);
      driverTimes.push(took);
    }
    if (PROFILE) console.log(`  page changes: ${pageTimes.map(ms).join(', ')}`);
    await stopProfile?.();
    console.log(
      `  page change, the click's input to the grid drawn: median ${ms(median(pageTimes))}, worst ${ms(Math.max(...pageTimes))} (goal ≤ 200 ms)`,
    );
    // The same with the test driver's own checks before its click (it waits for the button to hold
    // still over two frames and hit-tests it, so a busy page delays the click itself).
    console.log(
      `    with the driver's checks before the click: median ${ms(median(driverTimes))}, worst ${ms(Math.max(...driverTimes))}`,
    );
    // The service's share of it, as the page saw it (request start to the last byte).
    const pageCalls = await callTimes(page, '/screenshots/page', since);
    const dayCalls = await callTimes(page, '/screenshots/days', since);
    const both = (v: number[]): string =>
      v.length ? `median ${ms(median(v))}, worst ${ms(Math.max(...v))} (${v.length} calls)` : 'none';
    console.log(`    of which the page call: ${both(pageCalls)}; the day counts call: ${both(dayCalls)}`);

    // Every image of the page in memory, then the viewer from the first card.
    await imagesIn(page);
    await page
      .getByRole('button', { name: /^Open screenshot from/ })
      .first()
      .click();
    await page.getByRole('dialog', { name: 'Screenshot viewer' }).getByRole('img').waitFor();
    const stepTimes: number[] = [];
    for (let i = 0; i < STEPS; i++) stepTimes.push((await timed(page, 'step', 'stepped')).took);
    console.log(
      `  viewer step from memory: median ${ms(median(stepTimes))}, worst ${ms(Math.max(...stepTimes))} (goal ≤ 50 ms)`,
    );
    await page.keyboard.press('Escape');
    await page.getByRole('dialog', { name: 'Screenshot viewer' }).waitFor({ state: 'detached' });
    console.log(
      `  memory after ${PAGE_CHANGES} page changes and ${STEPS} steps: ${await memory(page, cdp)}; load average ${load()}`,
    );
  } finally {
    await browser.close();
    await standin.stop();
  }
}

main().catch((e: unknown) => {
  console.error(`screenshots-grid bench: ${e instanceof Error ? e.stack : String(e)}`);
  process.exit(1);
});
