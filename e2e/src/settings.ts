// Where the end-to-end run lives: fixed loop-back ports (the console and the host are built against the
// service origin, so a fixed port keeps their rebuilds incremental) and its own build folders.
import { fileURLToPath } from 'node:url';
import { resolve } from 'node:path';

export const REPO_ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));

function port(name: string, fallback: number): number {
  const value = Number(process.env[name]);
  return Number.isInteger(value) && value > 0 ? value : fallback;
}

export const SERVICE_PORT = port('ORVALIS_E2E_SERVICE_PORT', 5190);
export const CONSOLE_PORT = port('ORVALIS_E2E_CONSOLE_PORT', 5191);
export const SERVICE_ORIGIN = `http://127.0.0.1:${SERVICE_PORT}`;
export const CONSOLE_ORIGIN = `http://127.0.0.1:${CONSOLE_PORT}`;
export const APP_ORIGIN = 'orvalis://app';

export const BUILD_DIR = resolve(REPO_ROOT, process.env.BUILD ?? 'build', 'e2e');
export const UI_DIST = resolve(BUILD_DIR, 'ui-dist');
/**
 * ORVALIS_E2E_HOST_BUILD names a host build made elsewhere (another checkout's `build/e2e/host`): it is used as
 * it is and never rebuilt, so it must have been built against this run's service origin.
 */
export const HOST_PREBUILT = Boolean(process.env.ORVALIS_E2E_HOST_BUILD);
export const HOST_BUILD = HOST_PREBUILT
  ? resolve(REPO_ROOT, process.env.ORVALIS_E2E_HOST_BUILD!)
  : resolve(BUILD_DIR, 'host');
export const HOST_BIN = resolve(HOST_BUILD, 'orvalis');
export const OUTPUT_DIR = resolve(REPO_ROOT, 'e2e', 'output');
export const CHROMIUM = process.env.ORVALIS_E2E_CHROMIUM ?? '/usr/bin/chromium';

/** The build-time settings both builds are made with. */
export const BUILD_ENV: NodeJS.ProcessEnv = {
  ...process.env,
  ORVALIS_SERVICE_ORIGIN: SERVICE_ORIGIN,
  ORVALIS_CONSOLE_ORIGIN: CONSOLE_ORIGIN,
};
