// Live viewing figures on loop-back: glass-to-glass latency read from the picture's encoded clock (median
// and p95 over 300 frames at Balanced), the same latency with the decoded frame rate and picture size at
// each quality preset (a table), set-up time from the ticket request to the first decoded frame (median
// of 10), and the memory of the simulated agents' browser with 1 and 10 live sessions.
//
//   node --import tsx e2e/bench/viewing.ts [--latency-only]
//
// --latency-only measures the Balanced latency alone (a quicker loop while tuning it).
//
// Uses the end-to-end run's console build and stand-in (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT move them).

import { readFileSync, readdirSync } from 'node:fs';
import { chromium, type Browser, type Page } from 'playwright-core';
import { buildConsole } from '../src/build.ts';
import { startStandin } from '../src/standin.ts';
import { CHROMIUM, CONSOLE_ORIGIN } from '../src/settings.ts';
import { allVms, superAdmin } from '../src/sim.ts';
import { submitSignIn, sectionTitle } from '../src/consolePage.ts';
import { harness } from '../src/viewingHarness.ts';
import { agents, eventually } from '../src/agents.ts';
import { QUALITY_PRESETS } from '../../ui/src/realtime/viewing/types.ts';

function quantile(sorted: number[], q: number): number {
  const i = Math.min(sorted.length - 1, Math.max(0, Math.ceil(q * sorted.length) - 1));
  return sorted[i]!;
}
const median = (xs: number[]): number =>
  quantile(
    [...xs].sort((a, b) => a - b),
    0.5,
  );

interface TreeMemory {
  processes: number;
  /** Pages only these processes hold (private clean + dirty), in MiB: what the browser alone costs. */
  ussMiB: number;
  /** Proportional set size, in MiB: also a share of pages used by other processes, so it moves with them. */
  pssMiB: number;
}

/**
 * Memory of every process below the stand-in (the simulated agents' browser and its helpers), found by
 * parentage: other runs on this machine start agent browsers of their own with the same switches, so a
 * search by command line may find theirs.
 */
function agentBrowserMemory(standinPid: number): TreeMemory {
  const parent = new Map<number, number>();
  for (const name of readdirSync('/proc')) {
    const pid = Number(name);
    if (!Number.isInteger(pid)) continue;
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process went away meanwhile
    }
  }
  const below = (pid: number): boolean => {
    for (let p = parent.get(pid); p && p > 1; p = parent.get(p)) if (p === standinPid) return true;
    return false;
  };
  const out: TreeMemory = { processes: 0, ussMiB: 0, pssMiB: 0 };
  for (const pid of parent.keys()) {
    if (!below(pid)) continue;
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const kib = (field: string): number =>
        Number(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? 0);
      out.processes += 1;
      out.ussMiB += (kib('Private_Clean') + kib('Private_Dirty')) / 1024;
      out.pssMiB += kib('Pss') / 1024;
    } catch {
      // gone
    }
  }
  if (out.processes === 0)
    throw new Error('no process runs below the stand-in: the agents’ browser is not running');
  return out;
}

async function consolePage(browser: Browser): Promise<Page> {
  // A signed-in page is only the means here; on a machine this busy a sign-in may time out, so it is tried again.
  for (let attempt = 1; ; attempt++) {
    // A context of its own: no session, cookie or storage shared with the other pages.
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
      const page = await context.newPage();
      const admin = await superAdmin();
      await page.goto(`${CONSOLE_ORIGIN}/vms`);
      await submitSignIn(page, admin.email, admin.password);
      await sectionTitle(page, 'Virtual Machines').waitFor({ timeout: 60_000 });
      await harness.inject(page);
      return page;
    } catch (error) {
      await context.close();
      if (attempt >= 3) throw error;
    }
  }
}

// Long enough for a few dozen frames at the slowest preset (5 fps).
const PRESET_WINDOW_MS = 12_000;

interface PresetFigures {
  preset: string;
  picture: string;
  fps: number;
  readings: number[];
}

/** One session per preset on a fresh page: warm up, then read every presented frame for a fixed window. */
async function measurePreset(browser: Browser, vmId: string, preset: string): Promise<PresetFigures> {
  const page = await consolePage(browser);
  try {
    await harness.open(page, vmId, preset);
    await eventually(
      () => harness.state(page),
      (x) => x.frames > 3,
      `first frames at ${preset}`,
      30_000,
    );
    // Let the encoder settle on the preset's size and rate before counting.
    await new Promise((r) => setTimeout(r, 2000));
    const before = await harness.state(page);
    const startedAt = Date.now();
    const { readings } = await harness.latencies(page, Number.MAX_SAFE_INTEGER, PRESET_WINDOW_MS);
    const after = await harness.state(page);
    const seconds = (Date.now() - startedAt) / 1000;
    await harness.stop(page);
    return {
      preset,
      picture: `${after.width}x${after.height}`,
      fps: (after.frames - before.frames) / seconds,
      readings: readings.sort((a, b) => a - b),
    };
  } finally {
    await page.context().close();
    await eventually(
      () => agents.record(vmId),
      (r) => r.liveSessions.length === 0,
      'the session to end',
    );
  }
}

function presetTable(rows: PresetFigures[]): string {
  const cells = rows.map((r) => [
    r.preset,
    r.picture,
    r.readings.length ? r.readings.length.toString() : '0',
    r.readings.length ? quantile(r.readings, 0.5).toFixed(0) : '—',
    r.readings.length ? quantile(r.readings, 0.95).toFixed(0) : '—',
    r.fps.toFixed(1),
  ]);
  const head = ['preset', 'picture', 'frames read', 'median ms', 'p95 ms', 'decoded fps'];
  const widths = head.map((h, i) => Math.max(h.length, ...cells.map((c) => c[i]!.length)));
  const line = (c: string[]): string => c.map((x, i) => x.padStart(widths[i]!)).join('  ');
  return [line(head), ...cells.map(line)].map((l) => `viewing:   ${l}`).join('\n');
}

async function main(): Promise<void> {
  await buildConsole();
  const standin = await startStandin();
  const args = ['--disable-gpu', '--no-first-run', '--disable-dev-shm-usage'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  try {
    const vms = (await allVms()).filter((v) => v.status === 'Online');
    const vmId = vms.find((v) => v.employeeName === 'Jane Doe')!.id;
    const wait = (page: Page, ok: (s: Awaited<ReturnType<typeof harness.state>>) => boolean, what: string) =>
      eventually(() => harness.state(page), ok, what, 30_000);

    const latencyOnly = process.argv.includes('--latency-only');
    // Set-up time: a fresh page each time, so no session's state carries over.
    const setups: number[] = [];
    for (let i = 0; i < (latencyOnly ? 0 : 10); i++) {
      const page = await consolePage(browser);
      await harness.open(page, vmId, 'Balanced');
      const s = await wait(page, (x) => x.setupMs !== null, 'the first frame');
      setups.push(s.setupMs!);
      await harness.stop(page);
      await page.context().close();
      await eventually(
        () => agents.record(vmId),
        (r) => r.liveSessions.length === 0,
        'the session to end',
      );
    }

    const page = await consolePage(browser);
    await harness.open(page, vmId, 'Balanced');
    await wait(page, (x) => x.frames > 30, 'warm-up frames');
    const measured = await harness.latencies(page, 300, 300_000);
    const receiver = await harness.receiverFigures(page);
    const latencies = measured.readings.sort((a, b) => a - b);
    const shown = await harness.state(page);
    const one = agentBrowserMemory(standin.pid);
    const fmt = (n: number): string => n.toFixed(0);
    console.log(
      `viewing: glass-to-glass latency at Balanced (${shown.width}x${shown.height} received) over ${latencies.length} frames (of ${measured.presented} presented): median ${fmt(quantile(latencies, 0.5))} ms, p95 ${fmt(quantile(latencies, 0.95))} ms (goal: median <= 100 ms)`,
    );
    if (setups.length)
      console.log(
        `viewing: set-up from ticket request to first decoded frame: median ${fmt(median(setups))} ms over ${setups.length} (each: ${setups.map(fmt).join(', ')})`,
      );
    const ms = (n: number | null): string => (n === null ? '—' : `${n.toFixed(1)} ms`);
    console.log(
      `viewing: the console's receiver at Balanced: jitter buffer ${ms(receiver.jitterBufferMs)} a frame, first packet to decoded ${ms(receiver.processingMs)}, decode ${ms(receiver.decodeMs)} a frame, ${receiver.framesDropped} of ${receiver.framesDecoded + receiver.framesDropped} frames dropped, playout hint ${receiver.playoutHint ?? 'unset'}`,
    );
    if (latencies.length < 300) {
      console.log(
        `viewing: only ${latencies.length} of the 300 frames asked for were read in 5 minutes (a busy machine)`,
      );
    }

    await harness.stop(page);
    await page.context().close();
    await eventually(
      () => agents.record(vmId),
      (r) => r.liveSessions.length === 0,
      'the session to end',
    );

    if (latencyOnly) return;

    const presets: PresetFigures[] = [];
    for (const preset of QUALITY_PRESETS) presets.push(await measurePreset(browser, vmId, preset));
    console.log(
      `viewing: glass-to-glass latency and decoded frame rate per quality preset (${PRESET_WINDOW_MS / 1000} s each):`,
    );
    console.log(presetTable(presets));

    // Ten live sessions: one at Balanced again plus nine more pages at Thumbnail (two cores carry ten encoders).
    const again = await consolePage(browser);
    await harness.open(again, vmId, 'Balanced');
    await wait(again, (x) => x.frames > 5, 'frames of the first session');
    for (let i = 0; i < 9; i++) {
      const p = await consolePage(browser);
      await harness.open(p, vms[(i + 1) % vms.length]!.id, 'Thumbnail');
      await wait(p, (x) => x.frames > 5, `frames of session ${i + 2}`);
    }
    await new Promise((r) => setTimeout(r, 3000));
    const ten = agentBrowserMemory(standin.pid);
    const mem = (m: TreeMemory): string =>
      `${fmt(m.ussMiB)} MiB private (PSS ${fmt(m.pssMiB)} MiB, ${m.processes} processes)`;
    console.log(`viewing: agent browser memory with 1 live session: ${mem(one)}`);
    console.log(`viewing: agent browser memory with 10 live sessions: ${mem(ten)}`);
  } finally {
    await browser.close();
    await standin.stop();
  }
}

main().catch((e: unknown) => {
  console.error(`viewing bench: ${e instanceof Error ? e.stack : String(e)}`);
  process.exit(1);
});
