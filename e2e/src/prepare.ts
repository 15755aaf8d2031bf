// One lane of a parallel run (see run.mjs): the same builds and stand-in as the global set-up, on this
// lane's ports and build folder, kept up until the runner ends it. Prints "ready" once the stand-in answers.
import { buildConsole, buildHost } from './build.ts';
import { runsDesktopMode } from './modes.ts';
import { startStandin } from './standin.ts';

await buildConsole();
if (runsDesktopMode()) await buildHost();
const standin = await startStandin();
process.stdout.write('ready\n');

const end = async (): Promise<void> => {
  const mismatches = standin.mismatches();
  await standin.stop();
  // The tests that met these answers got a 500 naming them; this lane's log lists them as well.
  if (mismatches.length) process.stderr.write(`The stand-in broke the contract:\n${mismatches.join('\n')}\n`);
  process.exit(mismatches.length ? 1 : 0);
};
process.once('SIGTERM', () => void end());
process.once('SIGINT', () => void end());
// The runner's end is this lane's end, even when the runner is killed outright.
process.stdin.resume();
process.stdin.once('end', () => void end());
