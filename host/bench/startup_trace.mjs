// Where the host's start goes: runs it a few times on a private desktop with its start-up trace on
// (orvalis.startup) and prints, per step, the median time from spawning the process, then the
// page's own marks (first script, main script, first contentful paint) read over DevTools.
// Usage: node --experimental-websocket startup_trace.mjs [runs] [--plain]
//   --plain: a normal start (persistent profile, single-instance check, no DevTools); the page's
//   marks are then left out and the run ends when the page has loaded.
import { spawn } from 'node:child_process';
import { startDesktop, sleep, waitUntil } from '../tests/integration/desktop.mjs';
import { HOST_BIN, freePort } from '../tests/integration/host.mjs';
import { connectPage } from '../tests/integration/cdp.mjs';

const args = process.argv.slice(2);
const plain = args.includes('--plain');
const RUNS = Number(args.find((a) => /^\d+$/.test(a)) ?? 5);

async function traceOnce(user) {
  const port = await freePort();
  const t0 = Date.now();
  const child = spawn(HOST_BIN, plain ? [] : [`--automation=${port}`], {
    env: { ...user.env, QT_LOGGING_RULES: 'orvalis.startup.info=true' },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  const marks = [];
  let buffered = '';
  child.stderr.on('data', (d) => {
    buffered += d;
    let nl;
    while ((nl = buffered.indexOf('\n')) >= 0) {
      const line = buffered.slice(0, nl);
      buffered = buffered.slice(nl + 1);
      const m = line.match(/(-?\d+) ms (\d+) (.+)$/);
      if (m) marks.push([m[3], Number(m[2]) - t0]);
    }
  });
  const exited = new Promise((r) => child.once('exit', r));
  try {
    if (plain) {
      await waitUntil('page loaded', () => marks.some(([what]) => what.startsWith('page loaded')), 60000, 20);
    } else {
      const page = await connectPage(port);
      const t = await page.waitFor(
        `(() => {
          const fcp = performance.getEntriesByName('first-contentful-paint')[0];
          const nav = performance.getEntriesByType('navigation')[0];
          if (!fcp || !nav || document.readyState !== 'complete') return null;
          return { origin: performance.timeOrigin, interactive: nav.domInteractive,
                   dcl: nav.domContentLoadedEventStart, fcp: fcp.startTime };
        })()`,
        60000,
      );
      marks.push(['page: navigation start', t.origin - t0]);
      marks.push(['page: first script (domInteractive)', t.origin + t.interactive - t0]);
      marks.push(['page: main script ran (DCL)', t.origin + t.dcl - t0]);
      marks.push(['page: first contentful paint', t.origin + t.fcp - t0]);
      page.close();
    }
    await sleep(500);
    return marks;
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
const runs = [];
try {
  for (let i = 0; i < RUNS; i++) runs.push(await traceOnce(desktop.newUser()));
} finally {
  await desktop.stop();
}
const order = [];
const times = new Map();
for (const marks of runs) {
  for (const [what, ms] of marks) {
    if (!times.has(what)) {
      times.set(what, []);
      order.push(what);
    }
    times.get(what).push(ms);
  }
}
order.sort((a, b) => median(times.get(a)) - median(times.get(b)));
console.log(
  `host start-up, ${RUNS} runs${plain ? ' (plain start)' : ' (automation mode)'}: ms from spawn, median (min - max)`,
);
let previous = 0;
for (const what of order) {
  const xs = times.get(what);
  const m = median(xs);
  console.log(
    `${what.padEnd(44)}${m.toFixed(0).padStart(6)}  (+${(m - previous).toFixed(0).padStart(4)})` +
      `   ${Math.min(...xs).toFixed(0)} - ${Math.max(...xs).toFixed(0)}`,
  );
  previous = m;
}
