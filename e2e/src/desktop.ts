// A private desktop for the host: Xvfb on a display it picks itself, a session bus, openbox and an XEmbed
// tray, plus a throw-away home with its XDG folders. stop() ends exactly what start() began.
import { execFile, spawn, type ChildProcess } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { sleep, waitUntil } from './wait.ts';

const run = promisify(execFile);

export interface Desktop {
  display: string;
  /** Environment for programs on this desktop, with the throw-away home and XDG folders. */
  env: NodeJS.ProcessEnv;
  home: string;
  stop: () => Promise<void>;
}

function firstLine(stream: NodeJS.ReadableStream, what: string): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = '';
    stream.on('data', (d: Buffer) => {
      text += d;
      if (text.includes('\n')) resolve(text.split('\n')[0]!.trim());
    });
    stream.once('end', () => reject(new Error(`${what} said nothing`)));
  });
}

export async function startDesktop(): Promise<Desktop> {
  const root = mkdtempSync(join(tmpdir(), 'orvalis-e2e-desktop-'));
  const children: ChildProcess[] = [];
  const start = (cmd: string, args: string[], env: NodeJS.ProcessEnv, stdio: ('ignore' | 'pipe')[]) => {
    const child = spawn(cmd, args, { env, stdio });
    children.push(child);
    return child;
  };
  const stop = async (): Promise<void> => {
    for (const c of [...children].reverse())
      if (c.exitCode === null && c.signalCode === null) c.kill('SIGTERM');
    await sleep(200);
    for (const c of children) if (c.exitCode === null && c.signalCode === null) c.kill('SIGKILL');
    rmSync(root, { recursive: true, force: true });
  };
  try {
    // -displayfd: Xvfb takes a free display number and tells us which.
    const xvfb = start(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
      process.env,
      ['ignore', 'ignore', 'ignore', 'pipe'],
    );
    const display = ':' + (await firstLine(xvfb.stdio[3] as NodeJS.ReadableStream, 'Xvfb'));
    const home = join(root, 'home');
    const xdg = {
      HOME: home,
      XDG_RUNTIME_DIR: join(home, 'run'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
    };
    for (const dir of Object.values(xdg)) mkdirSync(dir, { recursive: true });
    chmodSync(xdg.XDG_RUNTIME_DIR, 0o700);
    const base: NodeJS.ProcessEnv = { PATH: process.env.PATH, LANG: 'C.UTF-8', DISPLAY: display, ...xdg };
    const bus = start('dbus-daemon', ['--session', '--nofork', '--print-address=1'], base, [
      'ignore',
      'pipe',
      'ignore',
    ]);
    const env = { ...base, DBUS_SESSION_BUS_ADDRESS: await firstLine(bus.stdout!, 'dbus-daemon') };
    start('openbox', ['--sm-disable'], env, ['ignore', 'ignore', 'ignore']);
    await waitUntil('the window manager', async () => {
      const { stdout } = await run('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { env }).catch(() => ({
        stdout: '',
      }));
      return stdout.includes('window id');
    });
    start(
      'trayer',
      ['--edge', 'top', '--align', 'right', '--widthtype', 'pixel', '--width', '120', '--height', '32'],
      env,
      ['ignore', 'ignore', 'ignore'],
    );
    await waitUntil('the tray', async () => {
      const { stdout } = await run('xdotool', ['search', '--class', 'trayer'], { env }).catch(() => ({
        stdout: '',
      }));
      return stdout.trim() !== '';
    });
    return { display, env, home, stop };
  } catch (e) {
    await stop();
    throw e;
  }
}
