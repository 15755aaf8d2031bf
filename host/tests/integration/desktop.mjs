// A private desktop: Xvfb on a display it picks itself, openbox, an XEmbed
// tray (trayer) and a session bus, plus throw-away users with their own home
// and XDG folders. The host's integration tests and the end-to-end desktop
// mode (e2e/src/desktop.ts) both run on it. Everything started here is
// stopped by stop().
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, chmodSync, rmSync, writeFileSync, readFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitUntil(what, fn, timeoutMs = 15000, stepMs = 100) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > deadline) throw new Error(`timed out: ${what}`);
    await sleep(stepMs);
  }
}

function readDisplayNumber(child) {
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(text.trim());
    });
    child.once('exit', (code) => reject(new Error(`Xvfb ended (${code})`)));
  });
}

const running = (c) => c.exitCode === null && c.signalCode === null;

// openbox now and then fails to take the display on a loaded machine (it
// exits, or never claims the root window). Start it again a couple of times
// before giving up, and say what it printed when it does.
async function startWindowManager(start, env) {
  const managed = async () => {
    const { stdout } = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env }).catch(() => ({
      stdout: '',
    }));
    return stdout.includes('window id');
  };
  let said = '';
  for (let attempt = 1; attempt <= 3; attempt++) {
    const wm = start('openbox', ['--sm-disable'], env, { stdio: ['ignore', 'ignore', 'pipe'] });
    wm.stderr.on('data', (d) => (said += d));
    try {
      await waitUntil('window manager', async () => (await managed()) || !running(wm), 20000);
      if (await managed()) return;
    } catch {
      // fall through to another attempt
    }
    if (running(wm)) wm.kill('SIGKILL');
  }
  throw new Error(`timed out: window manager (openbox said: ${said.trim().slice(-400) || 'nothing'})`);
}

export async function startDesktop({ tray = true, screen = '1920x1080x24' } = {}) {
  const root = mkdtempSync(join(tmpdir(), 'orvalis-desktop-'));
  const children = [];
  const start = (cmd, args, env, extra = {}) => {
    const child = spawn(cmd, args, { env, stdio: 'ignore', ...extra });
    children.push(child);
    return child;
  };
  try {
    const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', screen, '-nolisten', 'tcp'], process.env, {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    const display = ':' + (await readDisplayNumber(xvfb));
    const base = { PATH: process.env.PATH, DISPLAY: display, LANG: 'C.UTF-8', HOME: root };
    const bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], base, {
      stdio: ['ignore', 'pipe', 'ignore'],
    });
    const busAddress = await new Promise((resolve) => {
      let text = '';
      bus.stdout.on('data', (d) => {
        text += d;
        if (text.includes('\n')) resolve(text.trim());
      });
    });
    const env = { ...base, DBUS_SESSION_BUS_ADDRESS: busAddress };
    await startWindowManager(start, env);
    if (tray) {
      start(
        'trayer',
        [
          '--edge',
          'top',
          '--align',
          'right',
          '--widthtype',
          'pixel',
          '--width',
          '120',
          '--heighttype',
          'pixel',
          '--height',
          '32',
          '--transparent',
          'false',
        ],
        env,
      );
      await waitUntil('tray', async () => {
        const { stdout } = await run('xdotool', ['search', '--class', 'trayer'], { env }).catch(() => ({
          stdout: '',
        }));
        return stdout.trim() !== '';
      });
    }
    return {
      display,
      env,
      // A fresh user: home, runtime and XDG folders of its own.
      newUser() {
        const home = mkdtempSync(join(root, 'user-'));
        const dirs = {
          HOME: home,
          XDG_RUNTIME_DIR: join(home, 'run'),
          XDG_CONFIG_HOME: join(home, 'config'),
          XDG_DATA_HOME: join(home, 'data'),
          XDG_CACHE_HOME: join(home, 'cache'),
        };
        for (const d of Object.values(dirs)) mkdirSync(d, { recursive: true });
        chmodSync(dirs.XDG_RUNTIME_DIR, 0o700);
        // The "system browser": records what it was asked to open.
        const bin = join(home, 'bin');
        const opened = join(home, 'opened-urls');
        mkdirSync(bin);
        writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`, {
          mode: 0o755,
        });
        return {
          home,
          env: { ...env, ...dirs, PATH: `${bin}:${env.PATH}` },
          openedUrls: () =>
            existsSync(opened) ? readFileSync(opened, 'utf8').split('\n').filter(Boolean) : [],
        };
      },
      async stop() {
        for (const c of [...children].reverse()) if (running(c)) c.kill('SIGTERM');
        await sleep(200);
        for (const c of children) if (running(c)) c.kill('SIGKILL');
        rmSync(root, { recursive: true, force: true });
      },
    };
  } catch (e) {
    for (const c of children) if (running(c)) c.kill('SIGKILL');
    rmSync(root, { recursive: true, force: true });
    throw e;
  }
}

// X11 look-ups through xdotool and xwininfo.
export function x11(env) {
  const xdotool = async (...args) =>
    (await run('xdotool', args, { env }).catch((e) => ({ stdout: e.stdout ?? '' }))).stdout;
  const info = async (id) => {
    const { stdout } = await run('xwininfo', ['-id', id], { env }).catch(() => ({ stdout: '' }));
    const num = (re) => Number((stdout.match(re) || [])[1]);
    return {
      viewable: stdout.includes('Map State: IsViewable'),
      x: num(/Absolute upper-left X:\s+(-?\d+)/),
      y: num(/Absolute upper-left Y:\s+(-?\d+)/),
      width: num(/Width:\s+(\d+)/),
      height: num(/Height:\s+(\d+)/),
    };
  };
  const windowsOf = async (pid) =>
    (await xdotool('search', '--pid', String(pid))).split('\n').filter(Boolean);
  return {
    xdotool,
    info,
    windowsOf,
    async mainWindows(pid) {
      return (await xdotool('search', '--all', '--pid', String(pid), '--name', 'Work Visible'))
        .split('\n')
        .filter(Boolean);
    },
    // The tray icon: the process's small window embedded in the tray.
    async trayIcon(pid) {
      for (const id of await windowsOf(pid)) {
        const i = await info(id);
        if (i.viewable && i.width <= 64 && i.height <= 64) return { id, ...i };
      }
      return null;
    },
    async viewableWindows(pid) {
      const out = [];
      for (const id of await windowsOf(pid)) {
        const i = await info(id);
        if (i.viewable) out.push({ id, ...i });
      }
      return out;
    },
    async wmState(id) {
      const { stdout } = await run('xprop', ['-id', id, '_NET_WM_STATE', 'WM_STATE'], { env }).catch(() => ({
        stdout: '',
      }));
      return stdout;
    },
    async click(x, y, button = 1) {
      await xdotool('mousemove', '--sync', String(Math.round(x)), String(Math.round(y)));
      await xdotool('click', String(button));
    },
  };
}
