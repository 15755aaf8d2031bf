import { resolve } from 'node:path';
import { loadConfig } from '../../scripts/config.mjs';

/** Everything that shapes one stand-in instance; tests pass what they need, `main.ts` reads the environment. */
export interface StandinSettings {
  /** Data folder (database, signing secret); absent means an in-memory database and a throwaway secret. */
  dataDir: string | null;
  serviceOrigin: string;
  consoleOrigin: string;
  appOrigin: string;
  fontStyleHost: string;
  fontFileHost: string;
  /** Origins whose browser pages may call the API with credentials. */
  allowedOrigins: string[];
  /** Host names the service answers to (Host header, port aside); others get 421. */
  allowedHosts: string[];
  /** Turns on the `/__sim/` control API. */
  control: boolean;
  /** Password of every seeded account. */
  demoPassword: string;
  accessTokenTtlSeconds: number;
  employeeTokenTtlSeconds: number;
  refreshTokenTtlSeconds: number;
  /** Largest page the workstation list hands out; reported back as `pageSize`. */
  vmPageSizeCap: number;
  /** Workstations to seed; null seeds the demo estate alone, a larger size adds generated machines after it. */
  estateSize: number | null;
  /** scrypt cost parameter for new password hashes (stored with each hash). */
  passwordHashCost: number;
  loginThrottle: { windowSeconds: number; perAccount: number; perAddress: number };
  logRequests: boolean;
  /** Where the request log goes; null: standard output. */
  requestLogFile: string | null;
  /** Checks every answer against the service contract (test runs turn it on with ORVALIS_CONTRACT_CHECK=1). */
  checkAnswers: boolean;
}

export const DEFAULT_DEMO_PASSWORD = 'Orvalis-Demo-2025';

export function defaultSettings(overrides: Partial<StandinSettings> = {}): StandinSettings {
  const cfg = loadConfig();
  const base: StandinSettings = {
    dataDir: null,
    serviceOrigin: cfg.serviceOrigin,
    consoleOrigin: cfg.consoleOrigin,
    appOrigin: cfg.appOrigin,
    fontStyleHost: cfg.fontStyleHost,
    fontFileHost: cfg.fontFileHost,
    allowedOrigins: [cfg.appOrigin, cfg.consoleOrigin],
    allowedHosts: listenHosts(cfg.serviceOrigin),
    control: false,
    demoPassword: DEFAULT_DEMO_PASSWORD,
    accessTokenTtlSeconds: 900,
    employeeTokenTtlSeconds: 8 * 3600,
    refreshTokenTtlSeconds: 14 * 24 * 3600,
    vmPageSizeCap: 100,
    estateSize: null,
    passwordHashCost: 16384,
    loginThrottle: { windowSeconds: 60, perAccount: 10, perAddress: 50 },
    logRequests: false,
    requestLogFile: null,
    checkAnswers: process.env.ORVALIS_CONTRACT_CHECK === '1',
  };
  const settings = { ...base, ...overrides };
  // A service origin given without its host names still answers to its own name.
  if (overrides.serviceOrigin && !overrides.allowedHosts)
    settings.allowedHosts = listenHosts(settings.serviceOrigin);
  return settings;
}

/** The loop-back names, and the service origin's own name. */
export function listenHosts(serviceOrigin: string, extra: readonly string[] = []): string[] {
  const names = ['127.0.0.1', 'localhost', '[::1]', new URL(serviceOrigin).hostname.toLowerCase(), ...extra];
  return [...new Set(names.map((n) => n.toLowerCase()))];
}

function positiveInt(name: string, value: string | undefined): number | undefined {
  if (value === undefined || value === '') return undefined;
  const n = Number(value);
  if (!Number.isInteger(n) || n <= 0)
    throw new Error(`${name} must be a positive whole number, got "${value}"`);
  return n;
}

/** Reads the STANDIN_* environment; `repoRoot` anchors the default data folder. */
export function settingsFromEnv(
  env: NodeJS.ProcessEnv,
  repoRoot: string,
): StandinSettings & { port: number; consoleDir: string | null; consolePort: number } {
  const cfg = loadConfig(env);
  const origins = env.STANDIN_ALLOWED_ORIGINS
    ? env.STANDIN_ALLOWED_ORIGINS.split(',')
        .map((s) => s.trim())
        .filter(Boolean)
    : [cfg.appOrigin, cfg.consoleOrigin];
  const settings = defaultSettings({
    dataDir: resolve(env.STANDIN_DATA || resolve(repoRoot, '.standin-data')),
    serviceOrigin: cfg.serviceOrigin,
    consoleOrigin: cfg.consoleOrigin,
    appOrigin: cfg.appOrigin,
    fontStyleHost: cfg.fontStyleHost,
    fontFileHost: cfg.fontFileHost,
    allowedOrigins: origins,
    allowedHosts: listenHosts(
      cfg.serviceOrigin,
      (env.STANDIN_PUBLIC_HOSTS ?? '')
        .split(',')
        .map((s) => s.trim())
        .filter(Boolean),
    ),
    control: env.STANDIN_CONTROL === '1',
    logRequests: env.STANDIN_QUIET !== '1',
    requestLogFile: env.STANDIN_REQUEST_LOG ? resolve(env.STANDIN_REQUEST_LOG) : null,
  });
  if (env.STANDIN_DEMO_PASSWORD) {
    if (env.STANDIN_DEMO_PASSWORD.length < 12)
      throw new Error('STANDIN_DEMO_PASSWORD must be at least 12 characters');
    settings.demoPassword = env.STANDIN_DEMO_PASSWORD;
  }
  settings.accessTokenTtlSeconds =
    positiveInt('STANDIN_ACCESS_TOKEN_TTL', env.STANDIN_ACCESS_TOKEN_TTL) ?? settings.accessTokenTtlSeconds;
  settings.vmPageSizeCap =
    positiveInt('STANDIN_VM_PAGE_CAP', env.STANDIN_VM_PAGE_CAP) ?? settings.vmPageSizeCap;
  settings.estateSize = positiveInt('STANDIN_ESTATE_SIZE', env.STANDIN_ESTATE_SIZE) ?? null;
  const port = positiveInt('STANDIN_PORT', env.STANDIN_PORT) ?? Number(new URL(cfg.serviceOrigin).port || 80);
  const consolePort =
    positiveInt('STANDIN_CONSOLE_PORT', env.STANDIN_CONSOLE_PORT) ??
    Number(new URL(cfg.consoleOrigin).port || 80);
  return {
    ...settings,
    port,
    consoleDir: env.STANDIN_CONSOLE_DIR ? resolve(env.STANDIN_CONSOLE_DIR) : null,
    consolePort,
  };
}
