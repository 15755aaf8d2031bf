// The stand-in service for a run: the API on the service port with the control API on, the built console
// on its own origin, the simulation stopped so that only the tests move the estate.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  APP_ORIGIN,
  BUILD_ENV,
  CONSOLE_ORIGIN,
  CONSOLE_PORT,
  REPO_ROOT,
  SERVICE_ORIGIN,
  SERVICE_PORT,
  UI_DIST,
} from './settings.ts';
import { waitUntil } from './wait.ts';

export interface RunningStandin {
  /** The stand-in's process (the simulated agents' browser runs below it). */
  pid: number;
  log: () => string;
  /** The stand-in's reports of answers that broke the service contract (answer checking on). */
  mismatches: () => string[];
  stop: () => Promise<void>;
}

async function answers(url: string): Promise<boolean> {
  try {
    return (await fetch(url)).ok;
  } catch {
    return false;
  }
}

export interface StandinOptions {
  /** Workstations to seed (the demo estate, then generated machines); absent: the demo estate. */
  estateSize?: number;
  /** "plain": simulated agents without their own aids to latency (STANDIN_AGENT_PROFILE). */
  agentProfile?: 'plain';
}

export async function startStandin(options: StandinOptions = {}): Promise<RunningStandin> {
  for (const origin of [SERVICE_ORIGIN, CONSOLE_ORIGIN]) {
    if (await answers(origin))
      throw new Error(`${origin} is already taken: is another end-to-end run going?`);
  }
  const dataDir = mkdtempSync(join(tmpdir(), 'orvalis-e2e-standin-'));
  const child: ChildProcess = spawn(
    process.execPath,
    ['--import', 'tsx', join(REPO_ROOT, 'standin/src/main.ts')],
    {
      cwd: REPO_ROOT,
      env: {
        ...BUILD_ENV,
        STANDIN_PORT: String(SERVICE_PORT),
        STANDIN_DATA: dataDir,
        STANDIN_CONTROL: '1',
        STANDIN_CONSOLE_DIR: UI_DIST,
        STANDIN_CONSOLE_PORT: String(CONSOLE_PORT),
        STANDIN_ALLOWED_ORIGINS: [CONSOLE_ORIGIN, APP_ORIGIN].join(','),
        STANDIN_SIM: '0',
        STANDIN_QUIET: '1',
        ...(options.estateSize ? { STANDIN_ESTATE_SIZE: String(options.estateSize) } : {}),
        ...(options.agentProfile ? { STANDIN_AGENT_PROFILE: options.agentProfile } : {}),
      },
      stdio: ['ignore', 'pipe', 'pipe'],
    },
  );
  let log = '';
  child.stdout?.on('data', (d: Buffer) => (log += d));
  child.stderr?.on('data', (d: Buffer) => (log += d));
  const exited = new Promise<void>((done) => child.once('exit', () => done()));
  const stop = async (): Promise<void> => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(timer);
    rmSync(dataDir, { recursive: true, force: true });
  };
  try {
    await waitUntil(
      'the stand-in to listen',
      async () => {
        if (child.exitCode !== null) throw new Error(`the stand-in ended:\n${log}`);
        return (await answers(`${SERVICE_ORIGIN}/__sim/state`)) && (await answers(CONSOLE_ORIGIN));
      },
      60_000,
      200,
    );
  } catch (e) {
    await stop();
    throw e;
  }
  const mismatches = (): string[] =>
    log.split('\n').filter((line) => line.includes('answer does not match the contract'));
  return { pid: child.pid!, log: () => log, mismatches, stop };
}
