// The console with a large estate, beside a plain table of the same rows in the same browser and run.
// Headless Chromium with software rendering (no GPU) at 1440 × 900, as many administrators' virtual
// desktops are. For each estate size it reports:
//   - data arrival (last list page received) to the dashboard and to the Virtual Machines page painted;
//   - estate search, keystroke to next paint (median / p95) on both pages;
//   - scrolling the Virtual Machines page: median frame, frames over 50 and 100 ms;
//   - frames produced at rest (2 s with no input) and main-thread time meanwhile;
//   - 200 status pushes a second for 10 s on the Virtual Machines page: longest frame;
//   - DOM nodes and JS heap.
//
//   node --import tsx e2e/bench/large-estate.ts            # sizes 28,1000,10000,100000
//   LARGE_ESTATE_SIZES=1000,10000 node --import tsx e2e/bench/large-estate.ts
//   LARGE_ESTATE_SKIP_BUILD=1 …                              # measure the console built earlier
//   LARGE_ESTATE_PARTS=vms,scroll,search …                   # only these parts (dashboard, vms, reference,
//                                                            #   rest, scroll, search, pushes, dom)
//
// Uses the end-to-end run's console build and ports (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move them).

import { chromium, type Browser, type CDPSession, type Page } from 'playwright-core';
import { buildConsole } from '../src/build.ts';
import { startStandin } from '../src/standin.ts';
import { CHROMIUM, CONSOLE_ORIGIN, SERVICE_ORIGIN } from '../src/settings.ts';
import { superAdmin, type DemoAccount } from '../src/sim.ts';
import { submitSignIn } from '../src/consolePage.ts';

const VIEWPORT = { width: 1440, height: 900 };
const PAINT_TIMEOUT_MS = Number(process.env.LARGE_ESTATE_TIMEOUT_MS ?? 120_000);
const SIZES = (process.env.LARGE_ESTATE_SIZES ?? '28,1000,10000,100000').split(',').map(Number);
const SEARCH_TEXT = 'eng-ws-01';
const KEY_GAP_MS = 120;
/** Status pushes a second (LARGE_ESTATE_PUSH_RATE), sent in twentieths of a second. */
const PUSH_RATE = Number(process.env.LARGE_ESTATE_PUSH_RATE ?? 200);
const PARTS = new Set(
  (process.env.LARGE_ESTATE_PARTS ?? 'dashboard,vms,reference,rest,scroll,search,pushes,dom').split(','),
);

type Figures = Record<string, string>;

const ms = (n: number | null | undefined): string =>
  n == null ? '—' : n >= 1000 ? `${(n / 1000).toFixed(2)} s` : `${Math.round(n)} ms`;

function quantile(values: number[], q: number): number | null {
  if (values.length === 0) return null;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]!;
}

/**
 * Runs `step`, turning a timeout or crash into a "—" with the reason, so one miss does not end the run. A
 * page whose main thread is blocked never answers an evaluation, so the wait is bounded here too.
 */
async function attempt<T>(what: string, step: () => Promise<T>): Promise<T | null> {
  let timer: NodeJS.Timeout | undefined;
  const limit = new Promise<never>((_, reject) => {
    timer = setTimeout(
      () => reject(new Error(`no answer in ${PAINT_TIMEOUT_MS / 1000} s`)),
      PAINT_TIMEOUT_MS + 30_000,
    );
  });
  try {
    return await Promise.race([step(), limit]);
  } catch (e) {
    console.log(`  ${what}: not measured (${e instanceof Error ? e.message.split('\n')[0] : String(e)})`);
    return null;
  } finally {
    clearTimeout(timer);
  }
}

async function newPage(browser: Browser): Promise<Page> {
  const context = await browser.newContext({ viewport: VIEWPORT });
  const page = await context.newPage();
  // The list comes in many pages; keep every timing entry. `__name` is what the TypeScript loader wraps
  // named functions in, and the functions sent to the page carry it along.
  await page.addInitScript({
    content: 'window.__name = (f) => f; performance.setResourceTimingBufferSize(100000);',
  });
  return page;
}

/** In the page: resolves with the time of the first frame after `ready()` holds, polled every frame. */
async function paintedWhen(page: Page, ready: string): Promise<number> {
  return page.evaluate(
    ({ ready, timeout }) =>
      new Promise<number>((resolve, reject) => {
        const test = new Function(`return (${ready})();`) as () => boolean;
        const started = performance.now();
        const tick = (): void => {
          if (test()) {
            requestAnimationFrame((t) => resolve(t));
            return;
          }
          if (performance.now() - started > timeout) reject(new Error('did not paint in time'));
          else requestAnimationFrame(tick);
        };
        tick();
      }),
    { ready, timeout: PAINT_TIMEOUT_MS },
  );
}

/** The end of the last list page received, on the page's clock. */
function dataArrival(page: Page): Promise<number> {
  return page.evaluate(() =>
    Math.max(
      ...performance
        .getEntriesByType('resource')
        .filter((e) => e.name.includes('/api/vms?'))
        .map((e) => (e as PerformanceResourceTiming).responseEnd),
    ),
  );
}

const DASHBOARD_READY = (n: number): string => `() => {
  if (!document.querySelector('section[aria-label="Virtual Machines"] article')) return false;
  const h = [...document.querySelectorAll('h2,h3')].find((e) => e.textContent === 'System Intelligence');
  const panel = h && (h.closest('section') || h.parentElement?.parentElement);
  return !!panel && panel.textContent.replace(/,/g, '').includes(' of ${n} VM');
}`;

const VMS_READY = (n: number): string => `() => [...document.querySelectorAll('footer')].some((f) =>
  f.textContent.replace(/,/g, '').includes('Showing ${n} of ${n} virtual machines'))`;

async function domAndHeap(page: Page, cdp: CDPSession): Promise<string> {
  await cdp.send('HeapProfiler.collectGarbage');
  const { usedSize } = await cdp.send('Runtime.getHeapUsage');
  const nodes = await page.evaluate(() => document.getElementsByTagName('*').length);
  return `${nodes.toLocaleString('en')} nodes, ${(usedSize / 1048576).toFixed(0)} MB heap`;
}

interface ListRecord {
  employeeName?: string;
  name?: string;
  department?: string;
  vmCode?: string;
  operatingSystem?: string;
  tailscaleAddress?: string;
}

/** The rows each page's search matches for `term` (the rule the page states), counted here. */
function matchCount(records: readonly ListRecord[], term: string, page: 'dashboard' | 'vms'): number {
  const t = term.toLowerCase().trim();
  if (t === '') return records.length;
  let n = 0;
  for (const r of records) {
    const texts = [r.employeeName, r.name, r.department, r.vmCode];
    if (page === 'vms') texts.push(r.operatingSystem);
    if (texts.some((x) => (x ?? '').toLowerCase().includes(t)) || (r.tailscaleAddress ?? '').includes(t)) n++;
  }
  return n;
}

/** In the page: what the page shows it matched, read from its text (null: no search result shown). */
const SHOWN_MATCHES = {
  // The dashboard's heading names the term: "— 12 results for "eng"".
  dashboard: `() => {
    const h = [...document.querySelectorAll('h2')].find((e) => e.textContent.startsWith('Virtual Machines'));
    const m = h && h.textContent.replace(/,/g, '').match(/— (\\d+) results? for "(.*)"$/);
    return m ? m[1] + ' ' + m[2] : (h ? 'all' : null);
  }`,
  // The Virtual Machines footer: "Showing 12 of 10000 virtual machines".
  vms: `() => {
    const f = [...document.querySelectorAll('footer')].find((e) => e.textContent.includes('virtual machines'));
    const m = f && f.textContent.replace(/,/g, '').match(/Showing (\\d+) of/);
    return m ? m[1] : null;
  }`,
};

/**
 * Types the search text key by key, and clears it, twice; each key's time from the key press to the frame
 * that shows its filtered rows (the page's result text says the count this run works out for the typed
 * text: on the dashboard with the term itself). The next key comes once that frame has been drawn (or
 * after 10 s), then after the usual gap, so each key is timed alone. On the Virtual Machines page a key
 * whose rows are the same as the key before cannot be told from it on screen, and is not timed.
 */
async function searchToRows(
  page: Page,
  records: readonly ListRecord[],
  which: 'dashboard' | 'vms',
): Promise<string> {
  const field = page.getByRole('searchbox', { name: 'Search VMs or employees' });
  await field.click();
  await page.evaluate((shown) => {
    const w = window as unknown as {
      probe: { want: string | null; times: number[]; shown: () => string | null };
    };
    w.probe = { want: null, times: [], shown: new Function(`return (${shown})();`) as () => string | null };
    document.addEventListener(
      'keydown',
      () => {
        const want = w.probe.want;
        if (want === null) return;
        const t0 = performance.now();
        const frame = (): void => {
          if (w.probe.shown() !== want) {
            if (performance.now() - t0 < 10_000) requestAnimationFrame(frame);
            return;
          }
          // Shown at this frame's start: the frame is drawn when the next task after it runs.
          const channel = new MessageChannel();
          channel.port1.onmessage = () => w.probe.times.push(performance.now() - t0);
          channel.port2.postMessage(0);
        };
        requestAnimationFrame(frame);
      },
      true,
    );
  }, SHOWN_MATCHES[which]);
  let skipped = 0;
  // What the page's result text reads once the rows for `typed` are drawn.
  const shownFor = (typed: string): string => {
    const count = matchCount(records, typed, which);
    if (which === 'vms') return String(count);
    return typed.trim() === '' ? 'all' : `${count} ${typed.trim()}`;
  };
  const press = async (key: string, typed: string, before: string): Promise<void> => {
    const want = shownFor(typed);
    const same = want === shownFor(before);
    if (same) skipped++;
    await page.evaluate(
      (w) => ((window as unknown as { probe: { want: string | null } }).probe.want = w),
      same ? null : want,
    );
    const timed = await page.evaluate(
      () => (window as unknown as { probe: { times: number[] } }).probe.times.length,
    );
    await page.keyboard.press(key);
    if (!same) {
      await page
        .waitForFunction(
          (n) => (window as unknown as { probe: { times: number[] } }).probe.times.length > n,
          timed,
          { timeout: 10_000 },
        )
        .catch(() => undefined);
    }
    await page.waitForTimeout(KEY_GAP_MS);
  };
  for (let round = 0; round < 2; round++) {
    let typed = '';
    for (const ch of SEARCH_TEXT) {
      const before = typed;
      typed += ch;
      await press(ch, typed, before);
    }
    await page.keyboard.press('Control+A');
    await press('Backspace', '', typed);
    await page.waitForTimeout(500);
  }
  const times = await page.evaluate(() => (window as unknown as { probe: { times: number[] } }).probe.times);
  const keys = 2 * (SEARCH_TEXT.length + 1) - skipped;
  const missed = keys - times.length;
  return `${ms(quantile(times, 0.5))} / ${ms(quantile(times, 0.95))} (${times.length} keys${
    missed > 0 ? `, ${missed} not drawn in 10 s` : ''
  }${skipped > 0 ? `, ${skipped} not timed: same rows as the key before` : ''})`;
}

/** Frames while something happens, from the page's own frame callbacks. */
async function frameGaps(page: Page, seconds: number, onFrame: string): Promise<number[]> {
  return page.evaluate(
    ({ seconds, onFrame }) =>
      new Promise<number[]>((resolve) => {
        const step = new Function('t', onFrame) as (t: number) => void;
        const gaps: number[] = [];
        let last = 0;
        let end = 0;
        const frame = (t: number): void => {
          if (last) gaps.push(t - last);
          else end = t + seconds * 1000;
          last = t;
          step(t);
          if (t < end) requestAnimationFrame(frame);
          else resolve(gaps);
        };
        requestAnimationFrame(frame);
      }),
    { seconds, onFrame },
  );
}

function gapSummary(gaps: number[]): string {
  const median = quantile(gaps, 0.5);
  const over50 = gaps.filter((g) => g > 50).length;
  const over100 = gaps.filter((g) => g > 100).length;
  const fps = median ? (1000 / median).toFixed(0) : '—';
  return `median ${ms(median)} (${fps} fps), ${over50}/${gaps.length} over 50 ms, ${over100} over 100 ms, longest ${ms(Math.max(...gaps))}`;
}

/** Scrolls the nearest scrolling box of `selector` by 120 px a frame for 3 s, wrapping at the end. */
async function scrollFrames(page: Page, selector: string): Promise<string> {
  await page.evaluate((selector) => {
    let el: Element | null = document.querySelector(selector);
    while (
      el &&
      !(el.scrollHeight > el.clientHeight + 10 && /auto|scroll/.test(getComputedStyle(el).overflowY))
    )
      el = el.parentElement;
    (window as unknown as { scroller: Element }).scroller = el ?? document.scrollingElement!;
  }, selector);
  const gaps = await frameGaps(
    page,
    3,
    `const s = window.scroller; s.scrollTop = s.scrollTop + 120 >= s.scrollHeight - s.clientHeight ? 0 : s.scrollTop + 120;`,
  );
  await page.evaluate(() => ((window as unknown as { scroller: Element }).scroller.scrollTop = 0));
  return gapSummary(gaps);
}

/** Trace events of `categories` while `during` runs, from the page's renderer. */
async function traced(
  cdp: CDPSession,
  categories: string,
  during: () => Promise<void>,
): Promise<TraceEvent[]> {
  const events: TraceEvent[] = [];
  const collect = (e: { value: object[] }): void => {
    events.push(...(e.value as TraceEvent[]));
  };
  cdp.on('Tracing.dataCollected', collect);
  await cdp.send('Tracing.start', { traceConfig: { includedCategories: categories.split(',') } });
  await during();
  const complete = new Promise<void>((resolve) => cdp.once('Tracing.tracingComplete', () => resolve()));
  await cdp.send('Tracing.end');
  await complete;
  cdp.off('Tracing.dataCollected', collect);
  return events;
}

interface TraceEvent {
  name: string;
  ph: string;
  pid: number;
}

/**
 * A page at rest, 2 s without input (after 1 s to settle): the compositor frames the page's renderer drew
 * and its paints, counted from a trace (a frame callback would itself ask for frames, and the DevTools
 * screencast reported none for pages whose main thread was busy the whole time), with the main thread's
 * busy time and the style recalculations and layouts meanwhile.
 */
async function atRest(page: Page, cdp: CDPSession): Promise<string> {
  await page.mouse.move(1, 1);
  await page.waitForTimeout(1000);
  await cdp.send('Performance.enable');
  const metrics = async (): Promise<Record<string, number>> =>
    Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  let before: Record<string, number> = {};
  let after: Record<string, number> = {};
  const events = await traced(
    cdp,
    'disabled-by-default-devtools.timeline.frame,devtools.timeline',
    async () => {
      before = await metrics();
      await page.waitForTimeout(2000);
      after = await metrics();
    },
  );
  // A paint is traced as a begin and an end.
  const count = (name: string): number => events.filter((e) => e.name === name && e.ph !== 'E').length;
  const delta = (name: string): number => (after[name] ?? 0) - (before[name] ?? 0);
  return `${count('DrawFrame')} frames drawn, ${count('Paint')} paints, ${ms(delta('TaskDuration') * 1000)} main-thread time, ${delta('RecalcStyleCount')} style recalcs, ${delta('LayoutCount')} layouts in 2 s`;
}

/** `PUSH_RATE` status changes a second for 10 s through the stand-in; the page's frames meanwhile. */
async function pushes(page: Page, ids: string[]): Promise<string> {
  const statuses = ['Online', 'Offline', 'Reconnecting', 'Online'];
  let sent = 0;
  let failed = 0;
  const timer = setInterval(() => {
    for (let i = 0; i < PUSH_RATE / 20; i++) {
      const id = ids[(sent * 7919) % ids.length]!;
      const status = statuses[sent % statuses.length]!;
      sent++;
      fetch(`${SERVICE_ORIGIN}/__sim/vms/${id}/status`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ status }),
      }).catch(() => failed++);
    }
  }, 50);
  const gaps = await frameGaps(page, 10, '');
  clearInterval(timer);
  return `${sent} sent (${failed} failed): ${gapSummary(gaps)}`;
}

async function signedInAt(page: Page, path: string, admin: DemoAccount): Promise<number> {
  await page.goto(`${CONSOLE_ORIGIN}${path}`);
  const clicked = await page.evaluate(() => performance.now());
  await submitSignIn(page, admin.email, admin.password);
  return clicked;
}

async function allIds(admin: DemoAccount): Promise<{ ids: string[]; records: unknown[] }> {
  const login = await fetch(`${SERVICE_ORIGIN}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
  });
  const { accessToken } = (await login.json()) as { accessToken: string };
  const records: { id: string }[] = [];
  for (let page = 1; ; page++) {
    const res = await fetch(`${SERVICE_ORIGIN}/api/vms?page=${page}&pageSize=1000`, {
      headers: { authorization: `Bearer ${accessToken}` },
    });
    const body = (await res.json()) as { items: { id: string }[]; totalCount: number };
    records.push(...body.items);
    if (body.items.length === 0 || records.length >= body.totalCount) break;
  }
  return { ids: records.map((r) => r.id), records };
}

/** The reference: the same records as a plain twelve-column table, built and painted in one go. */
async function plainTable(browser: Browser, records: unknown[]): Promise<Figures> {
  const page = await newPage(browser);
  const cdp = await page.context().newCDPSession(page);
  await page.setContent(
    '<html><body style="margin:0;font:13px sans-serif"><div id="box" style="height:100vh;overflow:auto"></div></body></html>',
  );
  await page.evaluate('window.__name = (f) => f');
  await page.evaluate((records) => ((window as unknown as { records: unknown }).records = records), records);
  const painted = await page.evaluate(
    () =>
      new Promise<number>((resolve) => {
        const t0 = performance.now();
        const rows = (window as unknown as { records: Record<string, unknown>[] }).records;
        const keys = [
          'employeeName',
          'name',
          'vmCode',
          'tailscaleAddress',
          'operatingSystem',
          'agentVersion',
          'status',
          'cpuPercent',
          'memoryPercent',
          'department',
          'lastSeenUtc',
          'id',
        ];
        const table = document.createElement('table');
        const body = document.createElement('tbody');
        for (const r of rows) {
          const tr = document.createElement('tr');
          for (const k of keys) {
            const td = document.createElement('td');
            td.textContent = String(r[k] ?? '—');
            tr.appendChild(td);
          }
          body.appendChild(tr);
        }
        table.appendChild(body);
        document.getElementById('box')!.appendChild(table);
        requestAnimationFrame((t) => resolve(t - t0));
      }),
  );
  const figures: Figures = {
    'data → painted': ms(painted),
    scroll: await scrollFrames(page, 'table'),
    'at rest': await atRest(page, cdp),
    'DOM / heap': await domAndHeap(page, cdp),
  };
  await page.context().close();
  return figures;
}

async function consoleFigures(
  browser: Browser,
  admin: DemoAccount,
  n: number,
  ids: string[],
  records: readonly ListRecord[],
): Promise<Figures> {
  const figures: Figures = {};
  const put = async (key: string, name: string, step: () => Promise<string>): Promise<void> => {
    if (PARTS.has(name)) figures[key] = (await attempt(name, step)) ?? '—';
  };
  // The dashboard: signed in on the root address.
  if (PARTS.has('dashboard')) {
    const dash = await newPage(browser);
    const dashCdp = await dash.context().newCDPSession(dash);
    dash.on('crash', () => console.log('  the dashboard page crashed'));
    const clicked = await signedInAt(dash, '/', admin);
    const dashPainted = await attempt('dashboard', () => paintedWhen(dash, DASHBOARD_READY(n)));
    const arrived = dashPainted === null ? null : await attempt('data arrival', () => dataArrival(dash));
    if (dashPainted !== null && arrived !== null) {
      figures['sign-in → data'] = ms(arrived - clicked);
      figures['data → dashboard painted'] = ms(dashPainted - arrived);
      await put('dashboard at rest', 'rest', () => atRest(dash, dashCdp));
      await put('dashboard DOM / heap', 'dom', () => domAndHeap(dash, dashCdp));
      await put('dashboard search key→rows drawn', 'search', () => searchToRows(dash, records, 'dashboard'));
    }
    await dash.context().close();
  }

  // The Virtual Machines page: signed in on its address.
  if (PARTS.has('vms')) {
    const vms = await newPage(browser);
    const vmsCdp = await vms.context().newCDPSession(vms);
    vms.on('crash', () => console.log('  the Virtual Machines page crashed'));
    await signedInAt(vms, '/vms', admin);
    const vmsPainted = await attempt('vms page', () => paintedWhen(vms, VMS_READY(n)));
    const vmsArrived = vmsPainted === null ? null : await attempt('data arrival', () => dataArrival(vms));
    if (vmsPainted !== null && vmsArrived !== null) {
      figures['data → VMs page painted'] = ms(vmsPainted - vmsArrived);
      await put('VMs at rest', 'rest', () => atRest(vms, vmsCdp));
      await put('VMs DOM / heap', 'dom', () => domAndHeap(vms, vmsCdp));
      await put('VMs scroll', 'scroll', () => scrollFrames(vms, 'table'));
      await put('VMs search key→rows drawn', 'search', () => searchToRows(vms, records, 'vms'));
      await put(`VMs ${PUSH_RATE} pushes/s`, 'pushes', () => pushes(vms, ids));
    }
    await vms.context().close();
  }
  return figures;
}

async function main(): Promise<void> {
  // LARGE_ESTATE_SKIP_BUILD=1 measures the console already built (for a before / after pair).
  if (process.env.LARGE_ESTATE_SKIP_BUILD !== '1') await buildConsole();
  const args = [
    '--disable-gpu',
    '--no-first-run',
    '--disable-dev-shm-usage',
    '--js-flags=--max-old-space-size=4096',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  for (const n of SIZES) {
    const standin = await startStandin({ estateSize: n });
    const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
    try {
      const admin = await superAdmin();
      const { ids, records } = await allIds(admin);
      console.log(`large-estate: ${n.toLocaleString('en')} workstations (${ids.length} served)`);
      const reference = PARTS.has('reference')
        ? ((await attempt('plain table', () => plainTable(browser, records))) ?? {})
        : {};
      for (const [k, v] of Object.entries(reference)) console.log(`  plain table ${k}: ${v}`);
      const figures = await consoleFigures(browser, admin, n, ids, records as ListRecord[]);
      for (const [k, v] of Object.entries(figures)) console.log(`  console ${k}: ${v}`);
    } finally {
      await browser.close();
      await standin.stop();
    }
  }
}

main().catch((e: unknown) => {
  console.error(`large-estate bench: ${e instanceof Error ? e.stack : String(e)}`);
  process.exit(1);
});
