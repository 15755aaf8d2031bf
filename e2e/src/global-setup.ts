// Once per run: build the console and the host against the end-to-end origin, then start the stand-in.
// (A lane of a parallel run finds both done by its runner.)
import type { TestProject } from 'vitest/node';
import { buildConsole, buildHost } from './build.ts';
import { runsDesktopMode } from './modes.ts';
import { startStandin } from './standin.ts';

export default async function setup(_project: TestProject): Promise<() => Promise<void>> {
  // A lane of a parallel run: its runner has built everything and keeps the stand-in up.
  if (process.env.ORVALIS_E2E_PREPARED === '1') return async () => {};
  const started = Date.now();
  await buildConsole();
  if (runsDesktopMode()) await buildHost();
  process.stdout.write(`e2e: builds ready in ${((Date.now() - started) / 1000).toFixed(1)} s\n`);
  const standin = await startStandin();
  return async () => {
    const mismatches = standin.mismatches();
    await standin.stop();
    // Each such answer was a 500 to the test that caused it; the run fails here too, listing them all.
    if (mismatches.length) throw new Error(`The stand-in broke the contract:\n${mismatches.join('\n')}`);
  };
}
