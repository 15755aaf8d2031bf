import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { insertRelease, saveMachineSettings } from './store.ts';

const DEMO_HASH = 'a3f1c2d4e5b60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90';
const DEMO_SIGNATURE = 'MIIB9jCCAZ2gAwIBAgIUdemoSignatureOnlyForTheStandIn==';

/** One machine trialling the Pilot channel with a shorter media retention, and two published releases. */
export function seedOperations(ctx: AppContext): void {
  const now = ctx.sim.clock.now();
  const pilot = allVms(ctx.db)[2];
  if (pilot) {
    saveMachineSettings(ctx.db, pilot.id, { 'Update.Channel': 'Pilot', 'Media.RetentionHours': '72' }, now);
  }
  const day = 24 * 3600_000;
  const releases = [
    { version: '4.2.1', channel: 'Production', minimum: '4.0.0', age: 30 },
    { version: '4.3.0', channel: 'Pilot', minimum: '4.2.0', age: 6 },
  ];
  for (const r of releases) {
    insertRelease(ctx.db, {
      id: `rel-${r.version}-${r.channel.toLowerCase()}`,
      version: r.version,
      channel: r.channel,
      hash: DEMO_HASH,
      signature: DEMO_SIGNATURE,
      minimumSupportedVersion: r.minimum,
      downloadUrl: `https://releases.orvalis.test/agent/${r.version}/setup.exe`,
      sizeBytes: 52_428_800,
      publishedUtc: new Date(now.getTime() - r.age * day).toISOString(),
      publishedBy: null,
    });
  }
}
