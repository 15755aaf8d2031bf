// Runs the end-to-end files in parallel lanes. Each lane has its own stand-in, ports and console build
// (the console is built against its service origin), and takes the next file from a shared queue when
// its last one ends, so the lanes stay busy without a table of durations. Desktop files run on the first
// lane only: it is the one whose host is built. ORVALIS_E2E_LANES=1 runs everything in one vitest run,
// as one lane did before; extra arguments are handed to vitest then.
import { spawn } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const E2E = dirname(fileURLToPath(import.meta.url));
const REPO = dirname(E2E);
const VITEST = join(REPO, 'node_modules', '.bin', 'vitest');

const modes = (process.env.ORVALIS_E2E_MODES ?? 'browser,desktop')
  .split(',')
  .map((m) => m.trim())
  .filter(Boolean);
const lanes = Math.max(1, Number(process.env.ORVALIS_E2E_LANES ?? 2) || 1);

function exitWith(child) {
  return new Promise((done) => child.once('exit', (code, signal) => done(code ?? (signal ? 1 : 0))));
}

if (lanes === 1 || process.argv.length > 2) {
  const child = spawn(VITEST, ['run', ...process.argv.slice(2)], { cwd: E2E, stdio: 'inherit' });
  process.exit(await exitWith(child));
}

const port = (name, fallback) => {
  const value = Number(process.env[name]);
  return Number.isInteger(value) && value > 0 ? value : fallback;
};
const servicePort = port('ORVALIS_E2E_SERVICE_PORT', 5190);
const consolePort = port('ORVALIS_E2E_CONSOLE_PORT', 5191);
const build = process.env.BUILD ?? 'build';

/** Test files of a folder, largest first: a rough "longest first" that keeps the lanes' ends close. */
function filesOf(folder) {
  let names = [];
  try {
    names = readdirSync(join(E2E, 'tests', folder)).filter((n) => n.endsWith('.test.ts'));
  } catch {
    return [];
  }
  return names
    .map((n) => ({ path: `tests/${folder}/${n}`, size: statSync(join(E2E, 'tests', folder, n)).size }))
    .sort((a, b) => b.size - a.size)
    .map((f) => f.path);
}

// ORVALIS_E2E_ONLY=signin,session keeps the files whose path contains one of the words.
const only = (process.env.ORVALIS_E2E_ONLY ?? '').split(',').filter(Boolean);
const chosen = (files) => (only.length ? files.filter((f) => only.some((w) => f.includes(w))) : files);
const desktopQueue = chosen(modes.includes('desktop') ? filesOf('desktop') : []);
const sharedQueue = chosen([
  ...(modes.includes('browser') ? filesOf('browser') : []),
  ...filesOf('contract'),
]);

const laneList = Array.from({ length: lanes }, (_, i) => {
  const name = String.fromCharCode(65 + i);
  return {
    name,
    desktop: i === 0 && desktopQueue.length > 0,
    env: {
      ...process.env,
      // Ports two apart per lane: a lane's service and console ports sit side by side.
      ORVALIS_E2E_SERVICE_PORT: String(servicePort + 2 * i),
      ORVALIS_E2E_CONSOLE_PORT: String(consolePort + 2 * i),
      ORVALIS_E2E_MODES:
        i === 0 ? modes.join(',') : modes.filter((m) => m !== 'desktop').join(',') || 'browser',
      BUILD: i === 0 ? build : join(build, `lane-${name.toLowerCase()}`),
    },
  };
});

const prefix = (lane, text) =>
  text
    .split('\n')
    .filter((line, i, all) => line !== '' || i < all.length - 1)
    .map((line) => `[${lane.name}] ${line}`)
    .join('\n') + '\n';

/** Builds and starts a lane's stand-in; resolves with a stop function once it answers. */
function prepare(lane) {
  return new Promise((resolveLane, reject) => {
    const started = Date.now();
    const child = spawn(process.execPath, ['--import', 'tsx', join(E2E, 'src', 'prepare.ts')], {
      cwd: E2E,
      env: lane.env,
      stdio: ['pipe', 'pipe', 'pipe'],
    });
    let output = '';
    const stop = async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        const timer = setTimeout(() => child.kill('SIGKILL'), 10_000);
        await exitWith(child);
        clearTimeout(timer);
      }
    };
    child.stdout.on('data', (d) => {
      output += d;
      if (output.includes('ready\n')) {
        process.stdout.write(
          prefix(lane, `e2e: lane ready in ${((Date.now() - started) / 1000).toFixed(1)} s`),
        );
        resolveLane(stop);
      }
    });
    child.stderr.on('data', (d) => (output += d));
    child.once('exit', (code) =>
      reject(new Error(`lane ${lane.name} could not start (${code}):\n${output}`)),
    );
  });
}

function runFile(lane, file) {
  return new Promise((done) => {
    const started = Date.now();
    const child = spawn(VITEST, ['run', file], {
      cwd: E2E,
      env: { ...lane.env, ORVALIS_E2E_PREPARED: '1', FORCE_COLOR: process.stdout.isTTY ? '1' : '0' },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    child.stdout.on('data', (d) => (output += d));
    child.stderr.on('data', (d) => (output += d));
    child.once('exit', (code) => {
      const seconds = (Date.now() - started) / 1000;
      const ok = code === 0;
      process.stdout.write(prefix(lane, output));
      process.stdout.write(prefix(lane, `${ok ? 'passed' : 'FAILED'}: ${file} in ${seconds.toFixed(0)} s`));
      done({ file, ok, seconds, output: ok ? '' : output });
    });
  });
}

/**
 * The first lines of vitest's failure section (which test, which assertion, expected against
 * received), repeated under the summary: a log read from its end shows why, not only what.
 */
function failureLines(output, most = 12) {
  const lines = output.replace(new RegExp(`${String.fromCharCode(27)}\\[[0-9;]*m`, 'g'), '').split('\n');
  const from = lines.findIndex((l) => /Failed Tests \d+/.test(l));
  const to = lines.findIndex((l, i) => i > from && /^\s*Test Files /.test(l));
  const section = from >= 0 ? lines.slice(from + 1, to > from ? to : undefined) : lines.slice(-40);
  const kept = section
    .map((l) => l.trimEnd())
    .filter((l) => l.trim() !== '' && !/^\s*⎯/.test(l) && !/^\s*\d*\s*\|/.test(l) && !/^\s*\^/.test(l));
  return kept
    .slice(0, most)
    .map((l) => `    ${l.trim().slice(0, 300)}\n`)
    .join('');
}

const startedAll = Date.now();
const stops = [];
let failed = false;
try {
  // One at a time (vite refuses two builds of one project at once), the quick console-only lanes first.
  for (const lane of [...laneList].reverse()) stops.push(await prepare(lane));
  const results = [];
  await Promise.all(
    laneList.map(async (lane) => {
      for (;;) {
        const file = (lane.desktop && desktopQueue.shift()) || sharedQueue.shift();
        if (!file) return;
        results.push(await runFile(lane, file));
      }
    }),
  );
  const bad = results.filter((r) => !r.ok);
  failed = bad.length > 0;
  process.stdout.write(
    `e2e: ${results.length - bad.length} of ${results.length} files passed in ${((Date.now() - startedAll) / 1000).toFixed(0)} s on ${lanes} lanes\n`,
  );
  for (const r of bad) process.stdout.write(`e2e: FAILED ${r.file}\n${failureLines(r.output)}`);
} catch (e) {
  process.stderr.write(`${e.message}\n`);
  failed = true;
} finally {
  await Promise.all(stops.map((stop) => stop()));
}
process.exit(failed ? 1 : 0);
