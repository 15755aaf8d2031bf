// Live viewing figures on loop-back: glass-to-glass latency read from the picture's encoded clock (median
// and p95 over 300 frames at Balanced), the same latency with the decoded frame rate and picture size at
// each quality preset (a table), set-up time from the ticket request to the first decoded frame (median
// of 10), and the memory of the simulated agents' browser with 1 and 10 live sessions. Then the same
// per-preset table with the console inside the desktop host (its web engine is Chromium 102). Both tables
// carry the CPU time the viewing side spent per second of viewing: its renderer alone, and all its processes
// (the browser with its GPU and utility processes; the host with all its web-engine processes).
//
//   node --import tsx e2e/bench/viewing.ts [--latency-only | --browser-only | --host-only] [--agent=plain|simulated]
//
// --latency-only measures the Balanced latency in the browser alone (a quicker loop while tuning it);
// --browser-only and --host-only measure one side.
// Everything is measured twice: with the simulated agent as it is (it marks its video to be shown at once
// and picks its own start bitrate), then with a plain agent (STANDIN_AGENT_PROFILE=plain: neither), which
// shows what the console achieves by itself; --agent= picks one.
//
// Uses the end-to-end run's console build, host build and stand-in (ORVALIS_E2E_SERVICE_PORT / _CONSOLE_PORT
// move them; ORVALIS_E2E_HOST_BUILD uses a host built elsewhere against the same service origin).

import { readFileSync } from 'node:fs';
import { processTable, subtree, TICKS_PER_SECOND, type ProcessRow } from './processes.ts';
import { chromium, type Browser, type Page } from 'playwright-core';
import type { Page as HostPage } from 'puppeteer-core';
import { buildConsole, buildHost } from '../src/build.ts';
import { startDesktop } from '../src/desktop.ts';
import { startHost, type RunningHost, submitHostSignIn } from '../src/host.ts';
import { startStandin } from '../src/standin.ts';
import { APP_ORIGIN, CHROMIUM, CONSOLE_ORIGIN, HOST_BIN, SERVICE_ORIGIN } from '../src/settings.ts';
import { allVms, superAdmin, type VmRecord } from '../src/sim.ts';
import { submitSignIn, sectionTitle } from '../src/consolePage.ts';
import { harness, type EvaluatingPage } from '../src/viewingHarness.ts';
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
  const below = subtree(processTable(), standinPid);
  below.delete(standinPid);
  const out: TreeMemory = { processes: 0, ussMiB: 0, pssMiB: 0 };
  for (const pid of below.keys()) {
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

/** CPU time in seconds, read from /proc: the viewing side's renderers, and all of its processes. */
interface CpuTime {
  renderer: number;
  all: number;
}

/** Clock ticks so far of `root` and of every process below it, by process. */
function treeTicks(root: number): Map<number, ProcessRow> {
  return subtree(processTable(), root);
}

/**
 * CPU time spent between two readings of a tree. A process that ended in between is left out rather than
 * taken away (its time since the first reading is lost, not subtracted); one that started counts in full.
 */
function cpuBetween(before: Map<number, ProcessRow>, after: Map<number, ProcessRow>): CpuTime {
  const out: CpuTime = { renderer: 0, all: 0 };
  for (const [pid, row] of after) {
    const seconds = (row.ticks - (before.get(pid)?.ticks ?? 0)) / TICKS_PER_SECOND;
    out.all += seconds;
    if (row.cmdline.includes('--type=renderer')) out.renderer += seconds;
  }
  return out;
}

/**
 * The browser Playwright started for this bench: a child of this process speaking the protocol over a pipe
 * (the stand-in, the other child, runs the agents' browser below itself).
 */
function benchBrowserPid(): number {
  for (const [pid, row] of processTable())
    if (row.parent === process.pid && row.cmdline.includes('--remote-debugging-pipe')) return pid;
  throw new Error('the bench’s browser process was not found');
}

/** A signed-in console page with the harness in it, on one side (browser or host). */
interface Viewer {
  page: EvaluatingPage;
  close: () => Promise<void>;
}

interface Side {
  name: string;
  /** A fresh signed-in console page, with no viewing state left from the last one. */
  viewer: () => Promise<Viewer>;
  /** The viewing side's processes with their CPU time so far. */
  processes: () => Map<number, ProcessRow>;
}

function browserSide(browser: Browser): Side {
  const root = benchBrowserPid();
  return {
    name: 'browser (current Chromium, headless)',
    viewer: async () => {
      const page = await consolePage(browser);
      return { page, close: () => page.context().close() };
    },
    processes: () => treeTicks(root),
  };
}

async function signInHost(page: HostPage): Promise<void> {
  const admin = await superAdmin();
  // As in the browser: on a machine this busy a sign-in may time out, so it is tried again.
  for (let attempt = 1; ; attempt++) {
    try {
      await page.goto(`${APP_ORIGIN}/vms`);
      // A try that timed out may have signed in late: then the page is already there.
      const shown = await page.waitForFunction(
        () =>
          document.querySelector('#signin-email')
            ? 'form'
            : Array.from(document.querySelectorAll('h1')).some((h) =>
                  h.textContent?.startsWith('Virtual Machines'),
                )
              ? 'page'
              : null,
        { timeout: 60_000 },
      );
      if ((await shown.jsonValue()) === 'page') return;
      await submitHostSignIn(page, admin.email, admin.password);
      await page.waitForSelector('aria/Virtual Machines[role="heading"]', { timeout: 60_000 });
      return;
    } catch (error) {
      if (attempt >= 3)
        throw new Error(
          `the host did not sign in (${error instanceof Error ? error.message : String(error)}); its console talks to the service it was built against, which must be ${SERVICE_ORIGIN} (${HOST_BIN})`,
        );
    }
  }
}

function hostSide(host: RunningHost): Side {
  const page = host.page;
  return {
    name: 'desktop host (Qt WebEngine, Chromium 102)',
    viewer: async () => {
      // The console's own page, loaded afresh: the last preset's harness and video go with the old document.
      await page.goto(`${APP_ORIGIN}/vms`);
      await page.waitForSelector('aria/Virtual Machines[role="heading"]', { timeout: 60_000 });
      const view = page as unknown as EvaluatingPage;
      await harness.inject(view);
      return { page: view, close: async () => {} };
    },
    processes: () => treeTicks(host.pid),
  };
}

// Long enough for a few dozen frames at the slowest preset (5 fps).
const PRESET_WINDOW_MS = 12_000;
// CPU is read over a window of its own in which nothing but the picture runs: the latency reading polls the
// video element every 4 ms, which would count as the renderer's work.
const CPU_WINDOW_MS = 8_000;

interface PresetFigures {
  preset: string;
  picture: string;
  fps: number;
  readings: number[];
  /** CPU seconds per second of viewing. */
  cpu: CpuTime;
}

/** One session per preset on a fresh page: warm up, then read every presented frame for a fixed window. */
async function measurePreset(side: Side, vmId: string, preset: string): Promise<PresetFigures> {
  const { page, close } = await side.viewer();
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

    const cpuBefore = side.processes();
    const cpuStartedAt = Date.now();
    await new Promise((r) => setTimeout(r, CPU_WINDOW_MS));
    const cpu = cpuBetween(cpuBefore, side.processes());
    const cpuSeconds = (Date.now() - cpuStartedAt) / 1000;
    const playing = await harness.state(page);
    if (playing.frames <= after.frames)
      throw new Error(
        `no frame came at ${preset} while CPU was read: the figures would be of a still picture`,
      );

    await harness.stop(page);
    return {
      preset,
      picture: `${after.width}x${after.height}`,
      fps: (after.frames - before.frames) / seconds,
      readings: readings.sort((a, b) => a - b),
      cpu: { renderer: cpu.renderer / cpuSeconds, all: cpu.all / cpuSeconds },
    };
  } finally {
    await close();
    await eventually(
      () => agents.record(vmId),
      (r) => r.liveSessions.length === 0,
      'the session to end',
      30_000,
    );
  }
}

function presetTable(rows: PresetFigures[]): string {
  // CPU as milliseconds of CPU time per second of viewing (1000 is one core busy).
  const cpuMs = (seconds: number): string => (seconds * 1000).toFixed(0);
  const cells = rows.map((r) => [
    r.preset,
    r.picture,
    r.readings.length ? r.readings.length.toString() : '0',
    r.readings.length ? quantile(r.readings, 0.5).toFixed(0) : '—',
    r.readings.length ? quantile(r.readings, 0.95).toFixed(0) : '—',
    r.fps.toFixed(1),
    cpuMs(r.cpu.renderer),
    cpuMs(r.cpu.all),
  ]);
  const head = [
    'preset',
    'picture',
    'frames read',
    'median ms',
    'p95 ms',
    'decoded fps',
    'renderer cpu ms/s',
    'all cpu ms/s',
  ];
  const widths = head.map((h, i) => Math.max(h.length, ...cells.map((c) => c[i]!.length)));
  const line = (c: string[]): string => c.map((x, i) => x.padStart(widths[i]!)).join('  ');
  return [line(head), ...cells.map(line)].map((l) => `viewing:   ${l}`).join('\n');
}

async function presetFigures(side: Side, vmId: string): Promise<void> {
  const rows: PresetFigures[] = [];
  for (const preset of QUALITY_PRESETS) rows.push(await measurePreset(side, vmId, preset));
  console.log(
    `viewing: ${side.name}: glass-to-glass latency, decoded frame rate (${PRESET_WINDOW_MS / 1000} s each) and CPU of the viewing side (${CPU_WINDOW_MS / 1000} s each) per quality preset:`,
  );
  console.log(presetTable(rows));
}

/** Waits until no machine has a live session left (one still running would load the agents' browser). */
async function noLiveSessions(vms: VmRecord[]): Promise<void> {
  const live = async (): Promise<number> => {
    let n = 0;
    for (const vm of vms) n += (await agents.record(vm.id)).liveSessions.length;
    return n;
  };
  await eventually(live, (n) => n === 0, 'every live session to end', 60_000);
}

/** The browser's figures: latency at Balanced, set-up time, the preset table, the agents' browser memory. */
async function browserHalf(
  standinPid: number,
  vms: VmRecord[],
  vmId: string,
  latencyOnly: boolean,
): Promise<void> {
  const args = ['--disable-gpu', '--no-first-run', '--disable-dev-shm-usage'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args });
  try {
    const wait = (page: Page, ok: (s: Awaited<ReturnType<typeof harness.state>>) => boolean, what: string) =>
      eventually(() => harness.state(page), ok, what, 30_000);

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
    const one = agentBrowserMemory(standinPid);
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

    await presetFigures(browserSide(browser), vmId);

    // Ten live sessions: one at Balanced again plus nine more pages at Thumbnail (two cores carry ten encoders).
    const again = await consolePage(browser);
    const ten = [again];
    await harness.open(again, vmId, 'Balanced');
    await wait(again, (x) => x.frames > 5, 'frames of the first session');
    for (let i = 0; i < 9; i++) {
      const p = await consolePage(browser);
      ten.push(p);
      await harness.open(p, vms[(i + 1) % vms.length]!.id, 'Thumbnail');
      await wait(p, (x) => x.frames > 5, `frames of session ${i + 2}`);
    }
    await new Promise((r) => setTimeout(r, 3000));
    const tenMemory = agentBrowserMemory(standinPid);
    const mem = (m: TreeMemory): string =>
      `${fmt(m.ussMiB)} MiB private (PSS ${fmt(m.pssMiB)} MiB, ${m.processes} processes)`;
    console.log(`viewing: agent browser memory with 1 live session: ${mem(one)}`);
    console.log(`viewing: agent browser memory with 10 live sessions: ${mem(tenMemory)}`);
    // Stopped, not left to time out: the host's figures come next on the same agents.
    for (const p of ten) await harness.stop(p);
    await noLiveSessions(vms);
  } finally {
    await browser.close();
  }
}

/** The host's preset table: the console in the host's main window, the harness in its page. */
async function hostHalf(vmId: string): Promise<void> {
  await buildHost();
  const desktop = await startDesktop();
  try {
    const host = await startHost(desktop);
    try {
      await signInHost(host.page);
      await presetFigures(hostSide(host), vmId);
    } catch (error) {
      console.error(`viewing: the host's standard error:\n${host.stderr().slice(-4000)}`);
      throw error;
    } finally {
      await host.stop();
    }
  } finally {
    await desktop.stop();
  }
}

async function main(): Promise<void> {
  const flag = (name: string): boolean => process.argv.includes(name);
  const latencyOnly = flag('--latency-only');
  const browser = !flag('--host-only');
  const host = !flag('--browser-only') && !latencyOnly;
  const picked = process.argv.find((a) => a.startsWith('--agent='))?.slice('--agent='.length);
  const profiles = (['simulated', 'plain'] as const).filter((p) => !picked || p === picked);
  await buildConsole();
  for (const profile of profiles) {
    console.log(`viewing: agent profile "${profile}"`);
    const standin = await startStandin(profile === 'plain' ? { agentProfile: 'plain' } : {});
    try {
      const vms = (await allVms()).filter((v) => v.status === 'Online');
      const vmId = vms.find((v) => v.employeeName === 'Jane Doe')!.id;
      if (browser) await browserHalf(standin.pid, vms, vmId, latencyOnly);
      if (host) await hostHalf(vmId);
    } finally {
      await standin.stop();
    }
  }
}

main().catch((e: unknown) => {
  console.error(`viewing bench: ${e instanceof Error ? e.stack : String(e)}`);
  process.exit(1);
});
