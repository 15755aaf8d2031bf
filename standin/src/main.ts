import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildApp } from './app.ts';
import { serveConsole } from './console/static.ts';
import { settingsFromEnv } from './settings.ts';

const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

async function main(): Promise<void> {
  const settings = settingsFromEnv(process.env, repoRoot);
  const reset = process.argv.includes('--reset');
  const { port, consoleDir, consolePort, ...appSettings } = settings;
  const app = await buildApp({ ...appSettings, reset });
  const host = new URL(settings.serviceOrigin).hostname;
  await app.listen({ port, host });
  const tickMs = Number(process.env.STANDIN_SIM_TICK_MS) || 10_000;
  if (process.env.STANDIN_SIM !== '0') app.standin.sim.start(tickMs);
  process.stdout.write(
    `standin: listening on http://${host}:${port} (data ${settings.dataDir}${reset ? ', reseeded' : ''}; control API ${settings.control ? 'on' : 'off'}; simulation ${app.standin.sim.running ? 'on' : 'off'})\n`,
  );

  if (settings.logRequests && settings.requestLogFile) {
    process.stdout.write(`standin: requests are logged to ${settings.requestLogFile}\n`);
  }

  let consoleServer: ReturnType<typeof serveConsole> | null = null;
  if (consoleDir) {
    consoleServer = serveConsole(consoleDir, settings);
    await new Promise<void>((ok, fail) => {
      consoleServer!.once('error', fail);
      consoleServer!.listen(consolePort, new URL(settings.consoleOrigin).hostname, () => ok());
    });
    const consoleHost = new URL(settings.consoleOrigin).hostname;
    process.stdout.write(
      `standin: serving the console from ${consoleDir} at http://${consoleHost}:${consolePort}/\n`,
    );
  }

  const stop = async (): Promise<void> => {
    consoleServer?.close();
    await app.close();
    process.exit(0);
  };
  process.once('SIGINT', () => void stop());
  process.once('SIGTERM', () => void stop());
}

main().catch((e: unknown) => {
  process.stderr.write(`standin: ${e instanceof Error ? e.message : String(e)}\n`);
  process.exit(1);
});
