// Builds the console and the desktop host against the end-to-end service origin, in folders of their own,
// so a run never disturbs the everyday builds (which point at the default stand-in).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { BUILD_ENV, HOST_BIN, HOST_BUILD, HOST_PREBUILT, REPO_ROOT, UI_DIST } from './settings.ts';

function run(command: string, args: string[], cwd = REPO_ROOT): Promise<void> {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(command, args, { cwd, env: BUILD_ENV, stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    child.stdout.on('data', (d: Buffer) => (output += d));
    child.stderr.on('data', (d: Buffer) => (output += d));
    child.once('error', reject);
    child.once('exit', (code) => {
      if (code === 0) resolvePromise();
      else reject(new Error(`${command} ${args.join(' ')} failed (${code}):\n${output.slice(-4000)}`));
    });
  });
}

export async function buildConsole(): Promise<void> {
  await run(
    'npx',
    ['vite', 'build', '--outDir', UI_DIST, '--emptyOutDir', '--logLevel', 'warn'],
    `${REPO_ROOT}/ui`,
  );
}

export async function buildHost(): Promise<void> {
  if (HOST_PREBUILT) {
    // Someone else's build folder: read only.
    if (!existsSync(HOST_BIN)) throw new Error(`ORVALIS_E2E_HOST_BUILD has no host: ${HOST_BIN} is missing`);
    return;
  }
  await run('cmake', [
    '-S',
    'host',
    '-B',
    HOST_BUILD,
    '-DCMAKE_BUILD_TYPE=Release',
    `-DORVALIS_UI_DIST=${UI_DIST}`,
  ]);
  await run('cmake', ['--build', HOST_BUILD, '-j', process.env.JOBS ?? '2', '--target', 'orvalis']);
}
