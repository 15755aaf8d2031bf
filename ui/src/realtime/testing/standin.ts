// Starts the stand-in in a child process for a UI test; see standinProcess.mjs.
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export interface RunningStandin {
  origin: string;
  /** A Super Administrator's access token. */
  token: string;
  stop: () => Promise<void>;
}

export function startStandinProcess(): Promise<RunningStandin> {
  const script = join(dirname(fileURLToPath(import.meta.url)), 'standinProcess.mjs');
  const child = spawn(process.execPath, ['--import', 'tsx', script], {
    stdio: ['pipe', 'pipe', 'inherit'],
    env: { ...process.env, STANDIN_SIM: '0' },
  });
  const stopped = new Promise<void>((resolve) => child.once('exit', () => resolve()));
  const stop = async (): Promise<void> => {
    child.stdin.end();
    await stopped;
  };
  return new Promise((resolve, reject) => {
    child.once('exit', (code) => reject(new Error(`stand-in exited early (${code})`)));
    createInterface({ input: child.stdout }).once('line', (line) => {
      const { origin, token } = JSON.parse(line) as { origin: string; token: string };
      resolve({ origin, token, stop });
    });
  });
}
