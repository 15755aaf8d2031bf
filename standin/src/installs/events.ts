// What happens to software on the service's own initiative: an agent holds back a new install and asks
// for a decision, or reports that an application went away. Each is audited.

import { randomUUID } from 'node:crypto';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { allVms, getVm } from '../workstations/store.ts';
import { INSTALLERS, downloadPath, windowsUserOf, type Installer } from './catalog.ts';
import {
  getInstallRequest,
  insertInstallRequest,
  insertSoftwareApp,
  installedAppNamed,
  machineInstallRequests,
  machineSoftware,
  markAppRemoved,
  type InstallRequestRow,
} from './store.ts';

/** An install held behind the wait screen on one machine, with a snapshot of what was on screen. */
export function requestInstall(
  ctx: AppContext,
  vmId: string,
  installer: Installer,
  now = ctx.sim.clock.now(),
  snapshot = true,
): InstallRequestRow | null {
  const vm = getVm(ctx.db, vmId);
  if (!vm) return null;
  const windowsUser = windowsUserOf(vm.employee_name);
  const id = insertInstallRequest(ctx.db, {
    vmId,
    processName: installer.processName,
    requestedUtc: now.toISOString(),
    publisher: installer.app.publisher,
    filePath: downloadPath(windowsUser, installer.processName),
    windowsUser,
    appName: installer.app.name,
    appVersion: installer.app.version,
    // The screenshot read draws a picture for any reference a visible request holds.
    screenshotRef: snapshot ? `install-${randomUUID()}` : null,
  });
  recordAudit(ctx.db, {
    eventType: 'SoftwareInstallRequested',
    vmId,
    at: now,
    metadata: { installRequestId: id, processName: installer.processName },
  });
  return getInstallRequest(ctx.db, id) ?? null;
}

/** After approval the install goes ahead: the application joins the machine's inventory. */
export function completeApprovedInstall(ctx: AppContext, request: InstallRequestRow, now: Date): void {
  const name = request.app_name ?? request.process_name;
  if (installedAppNamed(ctx.db, request.vm_id, name)) return;
  insertSoftwareApp(ctx.db, {
    vmId: request.vm_id,
    name,
    publisher: request.publisher,
    version: request.app_version,
    fromBaseline: false,
    firstSeenUtc: now.toISOString(),
  });
}

/** The agent reports an application gone; never the agent itself. */
export function reportRemoval(ctx: AppContext, appId: string, now = ctx.sim.clock.now()): void {
  markAppRemoved(ctx.db, appId, now.toISOString());
}

/**
 * One software change on a random online machine: mostly a new install held for approval (of something
 * neither installed nor already waiting there), sometimes an application removed.
 */
export function simulateSoftwareChange(ctx: AppContext, random: () => number, now: Date): void {
  const online = allVms(ctx.db).filter((v) => v.status === 'Online' && v.enrollment_state === 'Enrolled');
  if (online.length === 0) return;
  const vm = online[Math.floor(random() * online.length)]!;
  if (random() < 0.7) {
    const waiting = new Set(machineInstallRequests(ctx.db, vm.id, 'Pending').map((r) => r.process_name));
    const candidates = INSTALLERS.filter(
      (i) => !waiting.has(i.processName) && !installedAppNamed(ctx.db, vm.id, i.app.name),
    );
    if (candidates.length === 0) return;
    requestInstall(ctx, vm.id, candidates[Math.floor(random() * candidates.length)]!, now);
    return;
  }
  const removable = machineSoftware(ctx.db, vm.id).filter(
    (a) => a.removed_utc === null && a.name !== 'Orvalis Agent',
  );
  if (removable.length === 0) return;
  reportRemoval(ctx, removable[Math.floor(random() * removable.length)]!.id, now);
}
