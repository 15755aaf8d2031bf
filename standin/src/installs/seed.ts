import type { AppContext } from '../context.ts';
import { allVms } from '../workstations/store.ts';
import { insertInstallRequest } from './store.ts';

const MINUTE = 60_000;

/** Install requests waiting, approved and denied. */
export function seedInstallRequests(ctx: AppContext): void {
  const vms = allVms(ctx.db);
  const now = Date.now();
  const plan: {
    vm: number;
    process: string;
    minutes: number;
    status?: 'Approved' | 'Denied';
    reason?: string;
  }[] = [
    { vm: 2, process: 'zoom_installer.exe', minutes: 12, reason: 'Client call this afternoon' },
    { vm: 3, process: 'Postman-win64-Setup.exe', minutes: 45, reason: 'API testing' },
    { vm: 8, process: 'VSCodeUserSetup-x64.exe', minutes: 95 },
    { vm: 2, process: 'steam_setup.exe', minutes: 600, status: 'Denied' },
    { vm: 0, process: 'GitHubDesktopSetup.exe', minutes: 1500, status: 'Approved' },
  ];
  for (const p of plan) {
    const vm = vms[p.vm % Math.max(1, vms.length)];
    if (!vm) return;
    insertInstallRequest(ctx.db, {
      vmId: vm.id,
      processName: p.process,
      reason: p.reason ?? null,
      requestedUtc: new Date(now - p.minutes * MINUTE).toISOString(),
      status: p.status ?? 'Pending',
    });
  }
}
