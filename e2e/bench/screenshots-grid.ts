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
// Uses the end-to-end run's console build and ports (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move them).

import { loadavg } from 'node:os';
import { chromium, type CDPSession, type Page } from 'playwright-core';
import { buildConsole } from '../src/build.ts';
import { startStandin } from '../src/standin.ts';
import { CHROMIUM, CONSOLE_ORIGIN } from '../src/settings.ts';
import { allVms, superAdmin } from '../src/sim.ts';
import { asSuperAdmin, control } from '../src/serviceApi.ts';
import { sectionTitle, submitSignIn } from '../src/consolePage.ts';

const COUNT = Number(process.env.SCREENSHOTS_COUNT ?? 10_000);
const PAGE_CHANGES = 6;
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
  const acts = {
    none: () => {},
    step: () => {
      before = viewerImage()?.getAttribute('src') ?? null;
      document.querySelector('[role="dialog"]').dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    },
  };
  const checks = {
    page: (n) => document.querySelector(pager + ' [aria-current="page"]')?.textContent === String(n) && cards().length === 100,
    stepped: () => { const img = viewerImage(); return !!img && img.getAttribute('src') !== before && img.complete && img.naturalWidth > 0; },
  };
  window.__bench = {
    liveUrls: () => live,
    // Runs the act and resolves with the time to the first frame painted after the check holds.
    timed: (act, check, arg) => new Promise((resolve, reject) => {
      const started = performance.now();
      acts[act]();
      const poll = () => {
        if (checks[check](arg)) {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => resolve(performance.now() - started);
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

function timed(page: Page, act: Act, check: Check, arg?: number): Promise<number> {
  return page.evaluate(
    ({ act, check, arg }) =>
      (
        window as unknown as { __bench: { timed: (a: string, c: string, n?: number) => Promise<number> } }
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
    const next = page
      .getByRole('navigation', { name: 'screenshots pages (top)' })
      .getByRole('button', { name: 'Next' });
    for (let i = 0; i < PAGE_CHANGES; i++) {
      await next.waitFor({ timeout: 60_000 });
      // The clock starts in the page just before the click arrives (the click's own delivery is in it).
      const [took] = await Promise.all([timed(page, 'none', 'page', i + 2), next.click()]);
      pageTimes.push(took);
    }
    console.log(
      `  page change to the grid drawn: median ${ms(median(pageTimes))}, worst ${ms(Math.max(...pageTimes))} (goal ≤ 200 ms)`,
    );

    // Every image of the page in memory, then the viewer from the first card.
    await imagesIn(page);
    await page
      .getByRole('button', { name: /^Open screenshot from/ })
      .first()
      .click();
    await page.getByRole('dialog', { name: 'Screenshot viewer' }).getByRole('img').waitFor();
    const stepTimes: number[] = [];
    for (let i = 0; i < STEPS; i++) stepTimes.push(await timed(page, 'step', 'stepped'));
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
