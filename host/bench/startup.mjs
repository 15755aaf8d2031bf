// Start-up and memory of the desktop host beside the same UI in Chromium's app
// mode, measured in the same run on the same private X display:
//   - start to the page's first script: DOM interactive (the head's classic script has run; the
//     packaged origin gets no resource timing entries, so the navigation timing marks are used)
//   - start to the main module script having run (DOMContentLoaded)
//   - start to first paint and first contentful paint
//   - total PSS, USS (private clean + private dirty) and the written private pages (private dirty) of the
//     program and all its child processes with the console loaded. PSS moves with whatever else shares the
//     same libraries; so does USS, less: a library's clean pages count as private only while no other
//     process on the machine maps it (another copy of the engine started by a parallel job, say). Written
//     pages (heaps, relocated data) belong to the process whatever else runs. And the resident footprint,
//     each page once (see residentOnceKiB): the fairest of the four between one program of many processes
//     and another, and steady whatever else runs.
// Each run starts the host and app mode back to back (in alternating order); the verdict uses the ratio of
// each such pair (host / app mode), its minimum and median, so a busy moment of the machine touches both
// sides of a pair instead of one side of the medians.
// The single-instance path, off in automation mode, is timed apart: a plain start until it holds the
// instance socket, and a second start until it has handed over and ended.
// Usage: node --experimental-websocket startup.mjs [runs]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import {
  mkdtempSync,
  readFileSync,
  readdirSync,
  existsSync,
  rmSync,
  openSync,
  readSync,
  closeSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import { startDesktop, sleep } from '../tests/integration/desktop.mjs';
import { HOST_BIN, freePort } from '../tests/integration/host.mjs';
import { connectPage } from '../tests/integration/cdp.mjs';

const RUNS = Number(process.argv[2] ?? 5);
const DIST = new URL('../../ui/dist/', import.meta.url).pathname;
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const SETTLE_MS = 3000;

function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone
    }
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) out.push(...(children.get(out[i]) ?? []));
  return out;
}

/** PSS, USS (private clean + private dirty) and private dirty in KiB, summed over the processes. */
function memoryKiB(pids) {
  let pss = 0;
  let uss = 0;
  let dirty = 0;
  for (const pid of pids) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
      pss += field('Pss');
      uss += field('Private_Clean') + field('Private_Dirty');
      dirty += field('Private_Dirty');
    } catch {
      // gone
    }
  }
  return { pss, uss, dirty };
}

/**
 * The program's resident footprint in KiB: every resident page mapped by one of its processes, counted
 * once however many of them map it, and whether or not something else maps it too. Unlike PSS and USS it
 * does not move with what else runs on the machine (another helper's browser sharing the same binary turns
 * app mode's code pages from private to shared), and unlike USS it does not leave out the pages two
 * processes of the same program share (app mode's browser, GPU, network and renderer processes share one
 * binary's pages; the host's main process has its libraries to itself). Needs root (page frame numbers);
 * null otherwise.
 */
function residentOnceKiB(pids) {
  const frames = new Set();
  const entry = Buffer.alloc(8 * 4096);
  for (const pid of pids) {
    let smaps;
    let pagemap;
    try {
      smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8');
      pagemap = openSync(`/proc/${pid}/pagemap`, 'r');
    } catch {
      continue; // gone
    }
    try {
      let range = null;
      for (const line of smaps.split('\n')) {
        const head = line.match(/^([0-9a-f]+)-([0-9a-f]+) /);
        if (head) {
          range = [parseInt(head[1], 16) / 4096, parseInt(head[2], 16) / 4096];
          continue;
        }
        const rss = line.match(/^Rss:\s+(\d+) kB/);
        if (!rss || !range || rss[1] === '0') continue;
        for (let page = range[0]; page < range[1]; page += 4096) {
          const count = Math.min(4096, range[1] - page);
          const got = readSync(pagemap, entry, 0, count * 8, page * 8);
          for (let i = 0; i < got / 8; i++) {
            const value = entry.readBigUInt64LE(i * 8);
            if (!(value >> 63n)) continue; // not present
            const frame = value & ((1n << 55n) - 1n);
            if (frame === 0n) return null; // frame numbers hidden: not root
            frames.add(frame);
          }
        }
      }
    } catch {
      // gone midway: counted as far as read
    } finally {
      closeSync(pagemap);
    }
  }
  return frames.size * 4;
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };
function serveDist() {
  const server = createServer((req, res) => {
    let path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (path.endsWith('/')) path += 'index.html';
    let file = join(DIST, path);
    if (!file.startsWith(DIST) || !existsSync(file)) file = join(DIST, 'index.html');
    res.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function measure(start) {
  const port = await freePort();
  const t0 = Date.now();
  const child = start(port);
  const exited = new Promise((r) => child.once('exit', r));
  try {
    const page = await connectPage(port);
    const timing = await page.waitFor(
      `(() => {
        const paint = Object.fromEntries(performance.getEntriesByType('paint').map((e) => [e.name, e.startTime]));
        const nav = performance.getEntriesByType('navigation')[0];
        if (document.readyState !== 'complete' || paint['first-contentful-paint'] === undefined || !nav) return null;
        return {
          origin: performance.timeOrigin, interactive: nav.domInteractive, dcl: nav.domContentLoadedEventStart,
          fp: paint['first-paint'], fcp: paint['first-contentful-paint'],
        };
      })()`,
      30000,
    );
    await sleep(SETTLE_MS);
    const processes = descendants(child.pid);
    const memory = memoryKiB(processes);
    const resident = residentOnceKiB(processes);
    page.close();
    return {
      firstScript: timing.origin + timing.interactive - t0,
      mainScript: timing.origin + timing.dcl - t0,
      firstPaint: timing.origin + timing.fp - t0,
      firstContentfulPaint: timing.origin + timing.fcp - t0,
      pssMiB: memory.pss / 1024,
      ussMiB: memory.uss / 1024,
      dirtyMiB: memory.dirty / 1024,
      residentMiB: resident === null ? NaN : resident / 1024,
    };
  } finally {
    // Its helper processes outlive the main one for a moment (and write into the profile): wait for them.
    const family = descendants(child.pid);
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
    const deadline = Date.now() + 10000;
    while (family.some((pid) => existsSync(`/proc/${pid}`)) && Date.now() < deadline) await sleep(50);
    for (const pid of family) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // gone
      }
    }
  }
}

/** A socket file anywhere under `dir` (the single-instance server's). */
function hasSocket(dir) {
  for (const entry of readdirSync(dir, { withFileTypes: true, recursive: true })) {
    if (entry.isSocket()) return true;
  }
  return false;
}

/**
 * The single-instance path: a plain start until it holds the instance socket, then a second plain start
 * until it has handed its arguments over and ended (exit code 0).
 */
async function measureSingleInstance(user) {
  const runtime = user.env.XDG_RUNTIME_DIR;
  const t0 = Date.now();
  const first = spawn(HOST_BIN, [], { env: user.env, stdio: 'ignore' });
  const firstExited = new Promise((r) => first.once('exit', r));
  try {
    while (!hasSocket(runtime)) {
      if (first.exitCode !== null)
        throw new Error(`the host ended (${first.exitCode}) before holding the instance`);
      if (Date.now() - t0 > 30000) throw new Error('the host did not take the instance in 30 s');
      await sleep(5);
    }
    const claimed = Date.now() - t0;
    await sleep(SETTLE_MS);
    const t1 = Date.now();
    const second = spawn(HOST_BIN, [], { env: user.env, stdio: 'ignore' });
    const code = await new Promise((r) => second.once('exit', r));
    const handedOver = Date.now() - t1;
    if (code !== 0) throw new Error(`the second start ended with ${code}, not by handing over`);
    return { claimed, handedOver };
  } finally {
    first.kill('SIGTERM');
    const timer = setTimeout(() => first.kill('SIGKILL'), 5000);
    await firstExited;
    clearTimeout(timer);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const loadBefore = loadAverage();
const desktop = await startDesktop({ tray: true });
const server = await serveDist();
const consoleUrl = `http://127.0.0.1:${server.address().port}/`;
const results = { host: [], chromium: [] };
try {
  for (let i = 0; i < RUNS; i++) {
    // Alternate, so that neither always runs with the warmer cache.
    for (const which of i % 2 ? ['chromium', 'host'] : ['host', 'chromium']) {
      const user = desktop.newUser();
      const profile = mkdtempSync(join(tmpdir(), 'orvalis-bench-chromium-'));
      const r = await measure((port) =>
        which === 'host'
          ? spawn(HOST_BIN, [`--automation=${port}`], { env: user.env, stdio: 'ignore' })
          : spawn(
              CHROMIUM,
              [
                `--app=${consoleUrl}`,
                `--user-data-dir=${profile}`,
                `--remote-debugging-port=${port}`,
                '--remote-debugging-address=127.0.0.1',
                '--no-first-run',
                '--no-default-browser-check',
                '--disable-sync',
                '--password-store=basic',
                '--window-size=1440,900',
                ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
              ],
              { env: user.env, stdio: 'ignore' },
            ),
      );
      rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
      results[which].push(r);
    }
  }
} finally {
  server.close();
  await desktop.stop();
}

const single = [];
const singleDesktop = await startDesktop({ tray: true });
try {
  for (let i = 0; i < RUNS; i++) single.push(await measureSingleInstance(singleDesktop.newUser()));
} finally {
  await singleDesktop.stop();
}

const fmt = (n, unit) => `${n.toFixed(unit === 'MiB' ? 1 : 0)} ${unit}`;
const GOAL = 0.8;
console.log(
  `host startup and memory (${RUNS} runs each, private Xvfb, no GPU); load average ${loadBefore} before, ${loadAverage()} after`,
);
console.log('values: first run / median of each side; ratio: host / app mode of each back-to-back pair');
console.log(
  'metric'.padEnd(42) +
    'orvalis host'.padEnd(24) +
    'chromium --app'.padEnd(24) +
    `pair ratio min / median (goal <= ${GOAL})`,
);
for (const [key, label, unit] of [
  ['firstScript', 'start -> first script (domInteractive)', 'ms'],
  ['mainScript', 'start -> main script ran (DCL)', 'ms'],
  ['firstPaint', 'start -> first paint', 'ms'],
  ['firstContentfulPaint', 'start -> first contentful paint', 'ms'],
  ['pssMiB', 'PSS, all processes, loaded', 'MiB'],
  ['ussMiB', 'USS (private), all processes, loaded', 'MiB'],
  ['dirtyMiB', 'private dirty (written), all, loaded', 'MiB'],
  ['residentMiB', 'resident, each page once, loaded', 'MiB'],
]) {
  const cell = (rs) => `${fmt(rs[0][key], unit)} / ${fmt(median(rs.map((r) => r[key])), unit)}`;
  const ratios = results.host.map((h, i) => h[key] / results.chromium[i][key]);
  const med = median(ratios);
  const verdict = med <= GOAL ? 'met' : 'missed';
  console.log(
    label.padEnd(42) +
      cell(results.host).padEnd(24) +
      cell(results.chromium).padEnd(24) +
      `${Math.min(...ratios).toFixed(2)} / ${med.toFixed(2)} (${verdict})`,
  );
}
// The pairs themselves, so the spread behind the medians can be seen.
for (const [key, label, unit] of [
  ['firstContentfulPaint', 'first contentful paint', 'ms'],
  ['residentMiB', 'resident once', 'MiB'],
]) {
  const pairs = results.host.map((h, i) => `${fmt(h[key], unit)} / ${fmt(results.chromium[i][key], unit)}`);
  console.log(`pairs, ${label} (host / app mode): ${pairs.join(', ')}`);
}
console.log(
  `single instance (not in automation mode): start -> instance held ${fmt(median(single.map((r) => r.claimed)), 'ms')}` +
    ` median (min ${fmt(Math.min(...single.map((r) => r.claimed)), 'ms')}); second start -> handed over and ended ` +
    `${fmt(median(single.map((r) => r.handedOver)), 'ms')} median (min ${fmt(Math.min(...single.map((r) => r.handedOver)), 'ms')})`,
);
