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
  await standin.stop();
  process.exit(0);
};
process.once('SIGTERM', () => void end());
process.once('SIGINT', () => void end());
// The runner's end is this lane's end, even when the runner is killed outright.
process.stdin.resume();
process.stdin.once('end', () => void end());
