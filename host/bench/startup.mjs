// Start-up and memory of the desktop host beside the same UI in Chromium's app
// mode, measured in the same run on the same private X display:
//   - start to the page's first script: DOM interactive (the head's classic script has run; the
//     packaged origin gets no resource timing entries, so the navigation timing marks are used)
//   - start to the main module script having run (DOMContentLoaded)
//   - start to first paint and first contentful paint
//   - total PSS of the program and all its child processes with the console loaded
// Usage: node --experimental-websocket startup.mjs [runs]
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, existsSync, rmSync } from 'node:fs';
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

function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const m = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      if (m) total += Number(m[1]);
    } catch {
      // gone
    }
  }
  return total;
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
    const pss = pssKiB(descendants(child.pid));
    page.close();
    return {
      firstScript: timing.origin + timing.interactive - t0,
      mainScript: timing.origin + timing.dcl - t0,
      firstPaint: timing.origin + timing.fp - t0,
      firstContentfulPaint: timing.origin + timing.fcp - t0,
      pssMiB: pss / 1024,
    };
  } finally {
    child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
  }
}

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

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
      rmSync(profile, { recursive: true, force: true });
      results[which].push(r);
    }
  }
} finally {
  server.close();
  await desktop.stop();
}

const fmt = (n, unit) => `${n.toFixed(unit === 'MiB' ? 1 : 0)} ${unit}`;
console.log(`host startup and memory (${RUNS} runs each, private Xvfb, software GL; first run, then median)`);
console.log('metric'.padEnd(42) + 'orvalis host'.padEnd(26) + 'chromium --app');
for (const [key, label, unit] of [
  ['firstScript', 'start -> first script (domInteractive)', 'ms'],
  ['mainScript', 'start -> main script ran (DCL)', 'ms'],
  ['firstPaint', 'start -> first paint', 'ms'],
  ['firstContentfulPaint', 'start -> first contentful paint', 'ms'],
  ['pssMiB', 'PSS, all processes, loaded', 'MiB'],
]) {
  const cell = (rs) => `${fmt(rs[0][key], unit)} / ${fmt(median(rs.map((r) => r[key])), unit)}`;
  console.log(label.padEnd(42) + cell(results.host).padEnd(26) + cell(results.chromium));
}
