import type { AppContext } from '../context.ts';
import type { WebFilterLists } from '@console/policies/types.ts';
import { MACHINES } from '../seed/estate.ts';
import { vmIdByCode } from '../workstations/store.ts';
import { EMPTY_LISTS, GLOBAL_SCOPE, saveFilterLists, setTolvaneEnabled } from './store.ts';
import { addKnownLogins, saveApprovedAccounts, storeGuardReport, type GuardReport } from './guard-store.ts';

const GLOBAL_LISTS: WebFilterLists = {
  ...EMPTY_LISTS,
  blockedDomains: ['tiktok.com', 'facebook.com', 'reddit.com', 'twitch.tv'],
  allowedDomains: ['developers.facebook.com'],
  approvedGitHubOrganizations: ['orvalis'],
  blockedApplications: ['steam', 'discord'],
};

/** A GitHub handle for a demo employee, as the directory mirror knows it. */
export const githubHandle = (employee: string): string => employee.trim().toLowerCase().replace(/\s+/g, '-');

const vmAt = (ctx: AppContext, index: number): string | undefined =>
  vmIdByCode(ctx.db, `VM-${String(index + 1).padStart(4, '0')}`);

/**
 * The web filter starts switched on with a global policy in Audit, one machine with lists of its own in
 * Enforce, approved accounts on the first machines, and a guard report from every machine but the last
 * two, in the states the estate suggests (offline machines are stale, a machine in error is refused by
 * the platform, a stopped agent has no guard, an outdated one runs an old guard).
 */
export function seedFilter(ctx: AppContext): void {
  const { db } = ctx;
  setTolvaneEnabled(db, true);
  saveFilterLists(db, GLOBAL_SCOPE, GLOBAL_LISTS);
  addKnownLogins(db, ['octocat', ...MACHINES.map((m) => githubHandle(m.employee))]);

  const enforced = vmAt(ctx, 2);
  if (enforced) {
    saveFilterLists(db, enforced, {
      ...GLOBAL_LISTS,
      blockedDomains: [...GLOBAL_LISTS.blockedDomains, 'youtube.com'],
      enforcementMode: 'Enforce',
    });
  }
  for (const index of [0, 1]) {
    const id = vmAt(ctx, index);
    if (id) saveApprovedAccounts(db, id, [githubHandle(MACHINES[index]!.employee)]);
  }

  MACHINES.forEach((machine, index) => {
    const id = vmAt(ctx, index);
    if (!id || index >= MACHINES.length - 2) return;
    const report: GuardReport = {
      isStale: machine.status === 'Offline',
      blockingMechanism: 'ChromePolicy',
      blockedDomainCount: GLOBAL_LISTS.blockedDomains.length + (id === enforced ? 1 : 0),
      enforcementDowngradeReason: null,
      guardLastPlatformResult: 'Ok',
      guardServiceState: 'Running',
      guardVersion: '1.1.58',
    };
    if (id === enforced)
      report.enforcementDowngradeReason =
        'the browser extension is missing from one Chrome profile, so this machine stays in Audit.';
    if (machine.status === 'Error')
      Object.assign(report, {
        guardLastPlatformResult: 'Unauthorized',
        blockingMechanism: 'None',
        blockedDomainCount: 0,
      });
    if (machine.status === 'AgentStopped')
      Object.assign(report, {
        guardServiceState: 'NotInstalled',
        blockingMechanism: 'None',
        blockedDomainCount: 0,
      });
    if (machine.status === 'UpdateRequired') report.guardVersion = '1.1.42';
    storeGuardReport(db, id, report);
  });
}
