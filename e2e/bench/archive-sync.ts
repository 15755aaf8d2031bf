// The archive sync over 1,000 waiting recordings of mixed sizes (about 500 MB) in the real desktop host:
// items per second and MB/s of the engine's pass beside the floor measured in the same run (the plain
// download and `archive_write_file` of the same files, one after another, from the same page), their
// ratio (goal: at least 0.8), and the longest task on the page during the pass (goal: none over 100 ms).
//
//   node --import tsx e2e/bench/archive-sync.ts        (ARCHIVE_BENCH_ITEMS / ARCHIVE_BENCH_MB change the size)
//
// Uses the end-to-end run's builds (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move the ports).

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'puppeteer-core';
import { buildConsole, buildHost } from '../src/build.ts';
import { startDesktop } from '../src/desktop.ts';
import { startHost, submitHostSignIn } from '../src/host.ts';
import { startStandin } from '../src/standin.ts';
import { APP_ORIGIN, SERVICE_ORIGIN } from '../src/settings.ts';
import { asSuperAdmin, superAdmin } from '../src/sim.ts';

const ITEMS = Number(process.env.ARCHIVE_BENCH_ITEMS) || 1000;
const TOTAL_MB = Number(process.env.ARCHIVE_BENCH_MB) || 500;

async function control(path: string, body: unknown): Promise<unknown> {
  const res = await fetch(`${SERVICE_ORIGIN}/__sim${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  // A reset answers 204 with no body.
  return res.status === 204 ? null : res.json();
}

interface Pending {
  key: string;
  downloadPath: string;
}

async function allPending(): Promise<Pending[]> {
  const items: Pending[] = [];
  let cursor = '';
  do {
    const page = await asSuperAdmin<{ items: Pending[]; nextCursor: string }>(
      'GET',
      `/api/media-archive/pending?kind=Recording&limit=500${cursor ? `&cursor=${cursor}` : ''}`,
    );
    items.push(...page.items);
    cursor = page.nextCursor;
  } while (cursor);
  return items;
}

/** The floor: each file downloaded and handed to the host, one after another, timed in the page. */
async function floor(page: Page, items: Pending[], token: string): Promise<{ ms: number; bytes: number }> {
  return page.evaluate(
    async (list: Pending[], origin: string, bearer: string) => {
      const started = performance.now();
      let bytes = 0;
      for (const [i, item] of list.entries()) {
        const res = await fetch(`${origin}${item.downloadPath}`, {
          headers: { authorization: `Bearer ${bearer}` },
          credentials: 'include',
        });
        const blob = await res.blob();
        await window.orvalisHost!.invoke('archive_write_file', blob, {
          headers: { 'x-archive-path': encodeURIComponent(`floor/${i}.webm`) },
        });
        bytes += blob.size;
      }
      return { ms: performance.now() - started, bytes };
    },
    items,
    SERVICE_ORIGIN,
    token,
  );
}

const median = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)] ?? 0;

/** Medians of the host's trace lines for the writes: receiving the body and running the write. */
function hostSide(stderr: string): string {
  const rows = [...stderr.matchAll(/command archive_write_file: \d+ B, body ([\d.]+) ms, run ([\d.]+) ms/g)];
  const body = median(rows.map((r) => Number(r[1])));
  const run = median(rows.map((r) => Number(r[2])));
  return `host side (medians of ${rows.length} writes): body received in ${body.toFixed(1)} ms, write ran ${run.toFixed(1)} ms`;
}

async function main(): Promise<void> {
  await buildConsole();
  await buildHost();
  const standin = await startStandin();
  const desktop = await startDesktop();
  // ORVALIS_TRACE_COMMANDS=1 adds the host's own timing of each write (receiving the body, running it).
  const trace = process.env.ORVALIS_TRACE_COMMANDS === '1';
  const host = await startHost(desktop, {
    COMPUTERNAME: 'BENCH-DESK',
    ORVALIS_TRACE_COMMANDS: trace ? '1' : '',
  });
  const folder = mkdtempSync(join(tmpdir(), 'orvalis-bench-archive-'));
  try {
    await control('/reset', {});
    const estate = (await control('/media/bench-estate', {
      count: ITEMS,
      totalBytes: TOTAL_MB * 1024 * 1024,
    })) as { count: number; totalBytes: number };
    const items = await allPending();
    const admin = await superAdmin();
    const { accessToken } = (await (
      await fetch(`${SERVICE_ORIGIN}/api/auth/login`, {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
      })
    ).json()) as { accessToken: string };

    const { page } = host;
    await page.goto(`${APP_ORIGIN}/`);
    await page.evaluate(
      (f: string) => window.orvalisHost!.invoke('archive_set_folder', { folder: f }),
      folder,
    );
    const base = await floor(page, items, accessToken);

    // The engine's pass: sign in (the sync starts at once with the folder set), watch the long tasks and
    // time from its first download to its last receipt.
    await page.evaluateOnNewDocument(() => {
      performance.setResourceTimingBufferSize(100_000);
      const tasks: { start: number; duration: number }[] = [];
      (window as unknown as { longTasks: typeof tasks }).longTasks = tasks;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
          tasks.push({ start: entry.startTime, duration: entry.duration });
      }).observe({ entryTypes: ['longtask'] });
    });
    // ARCHIVE_BENCH_REDUCED_MOTION=1 stops the console's continuous animations for the pass, to tell
    // what their repainting costs the pass on this machine.
    const reducedMotion = process.env.ARCHIVE_BENCH_REDUCED_MOTION === '1';
    if (reducedMotion) await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    await page.goto(`${APP_ORIGIN}/`);
    await submitHostSignIn(page, admin.email, admin.password);
    const until = Date.now() + 30 * 60_000;
    for (;;) {
      const status = await asSuperAdmin<{ pendingRecordings: number }>('GET', '/api/media-archive/status');
      if (status.pendingRecordings === 0) break;
      if (Date.now() > until) throw new Error(`the pass did not finish: ${status.pendingRecordings} left`);
      await new Promise((r) => setTimeout(r, 500));
    }
    const pass = await page.evaluate(() => {
      const entries = performance.getEntriesByType('resource') as PerformanceResourceTiming[];
      const downloads = entries.filter((e) =>
        /\/api\/recordings\/.+\/content$/.test(new URL(e.name).pathname),
      );
      const receipts = entries.filter((e) => new URL(e.name).pathname === '/api/media-archive/receipts');
      const writes = entries.filter((e) => new URL(e.name).pathname === '/invoke/archive_write_file');
      const first = Math.min(...downloads.map((e) => e.startTime));
      const last = Math.max(...receipts.map((e) => e.responseEnd));
      const tasks = (window as unknown as { longTasks: { start: number; duration: number }[] }).longTasks;
      const during = tasks.filter((t) => t.start >= first && t.start <= last);
      // Where an item's time goes, as the page sees it: the download, the write call, and the
      // time between one write's answer and the next download's start (the page's own work).
      const writeEnds = writes.map((w) => w.responseEnd);
      return {
        ms: last - first,
        downloads: downloads.length,
        longest: Math.max(0, ...during.map((t) => t.duration)),
        downloadMs: downloads.map((d) => d.responseEnd - d.startTime),
        writeMs: writes.map((w) => w.responseEnd - w.startTime),
        gapMs: downloads
          .slice(1)
          .map((d) => d.startTime - Math.max(first, ...writeEnds.filter((end) => end <= d.startTime))),
      };
    });

    const mb = estate.totalBytes / 1024 / 1024;
    const rate = (ms: number) => ({ itemsPerS: (ITEMS / ms) * 1000, mbPerS: (mb / ms) * 1000 });
    const f = rate(base.ms);
    const p = rate(pass.ms);
    const row = (name: string, ms: number, r: { itemsPerS: number; mbPerS: number }) =>
      `${name.padEnd(22)} ${(ms / 1000).toFixed(1).padStart(7)} s ${r.itemsPerS.toFixed(1).padStart(8)} items/s ${r.mbPerS.toFixed(1).padStart(7)} MB/s`;
    process.stdout.write(
      [
        `archive sync: ${ITEMS} recordings, ${mb.toFixed(0)} MB (${pass.downloads} downloads in the pass)${reducedMotion ? ', reduced motion' : ''}`,
        row('floor (download+write)', base.ms, f),
        row('engine pass', pass.ms, p),
        `ratio pass / floor: ${(f.mbPerS ? p.mbPerS / f.mbPerS : 0).toFixed(2)} (goal >= 0.8)`,
        `longest task during the pass: ${pass.longest.toFixed(0)} ms (goal <= 100 ms)`,
        `per item in the pass (medians): download ${median(pass.downloadMs).toFixed(1)} ms, write call ${median(pass.writeMs).toFixed(1)} ms, page between ${median(pass.gapMs).toFixed(1)} ms`,
        ...(trace ? [hostSide(host.stderr())] : []),
        '',
      ].join('\n'),
    );
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await host.stop();
    await desktop.stop();
    await standin.stop();
  }
}

await main();
