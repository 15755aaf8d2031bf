// Each machine's software: its first inventory weeks ago, a few later installs (one today, one within the
// "new" window, one older), one removal today; and install requests waiting, approved and denied.

import type { AppContext } from '../context.ts';
import { seededRandom } from '../seed/random.ts';
import { allVms } from '../workstations/store.ts';
import {
  BASELINE_APPS,
  INSTALLERS,
  OPTIONAL_BASELINE_APPS,
  installerNamed,
  type Installer,
} from './catalog.ts';
import { requestInstall } from './events.ts';
import { decideInstallRequest, insertSoftwareApp, markAppRemoved } from './store.ts';

const HOUR = 3_600_000;

function seedInventory(
  ctx: AppContext,
  vmId: string,
  index: number,
  random: () => number,
  now: number,
): void {
  const baselineAt = new Date(now - (30 + index) * 24 * HOUR).toISOString();
  // Today's changes stay inside the service's (UTC) day even just after midnight.
  const d = new Date(now);
  const todayAt = (hoursAgo: number): string =>
    new Date(
      Math.max(now - hoursAgo * HOUR, Date.UTC(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate())),
    ).toISOString();
  const baseline = [...BASELINE_APPS, ...OPTIONAL_BASELINE_APPS.filter(() => random() < 0.5)];
  const ids = baseline.map((app) =>
    insertSoftwareApp(ctx.db, { vmId, ...app, fromBaseline: true, firstSeenUtc: baselineAt }),
  );
  // Later installs, spread so that each kind of change shows somewhere: today, inside 36 hours, older.
  const later: [Installer, string][] = [
    [INSTALLERS[(index + 5) % INSTALLERS.length]!, todayAt(2 + (index % 5))],
    [INSTALLERS[(index + 6) % INSTALLERS.length]!, new Date(now - 30 * HOUR).toISOString()],
    [
      INSTALLERS[(index + 7) % INSTALLERS.length]!,
      new Date(now - 24 * (4 + (index % 6)) * HOUR).toISOString(),
    ],
  ];
  for (const [installer, firstSeenUtc] of later) {
    insertSoftwareApp(ctx.db, { vmId, ...installer.app, fromBaseline: false, firstSeenUtc });
  }
  // A baseline application removed earlier today, on every other machine.
  if (index % 2 === 0) {
    const gone = ids[2 + (index % (ids.length - 2))]!;
    markAppRemoved(ctx.db, gone, todayAt(1.5));
  }
}

export function seedInstallRequests(ctx: AppContext): void {
  const vms = allVms(ctx.db);
  const now = Date.now();
  const random = seededRandom(20_261_215);
  vms.forEach((vm, index) => seedInventory(ctx, vm.id, index, random, now));

  const plan: {
    vm: number;
    process: string;
    minutes: number;
    status?: 'Approved' | 'Denied';
    snapshot?: boolean;
  }[] = [
    { vm: 2, process: 'zoom_installer.exe', minutes: 12 },
    { vm: 3, process: 'Postman-win64-Setup.exe', minutes: 45 },
    { vm: 8, process: 'VSCodeUserSetup-x64.exe', minutes: 95, snapshot: false },
    { vm: 2, process: 'steam_setup.exe', minutes: 600, status: 'Denied' },
    { vm: 0, process: 'GitHubDesktopSetup.exe', minutes: 1500, status: 'Approved' },
  ];
  for (const p of plan) {
    const vm = vms[p.vm % Math.max(1, vms.length)];
    const installer = installerNamed(p.process);
    if (!vm || !installer) return;
    const request = requestInstall(
      ctx,
      vm.id,
      installer,
      new Date(now - p.minutes * 60_000),
      p.snapshot ?? true,
    );
    if (request && p.status) {
      decideInstallRequest(
        ctx.db,
        request.id,
        p.status,
        'adm-super',
        new Date(now - (p.minutes - 5) * 60_000).toISOString(),
      );
    }
  }
}
