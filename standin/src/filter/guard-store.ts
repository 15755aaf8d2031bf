// What the guards report, and each machine's approved GitHub accounts.
import type { Db } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import type { ApprovedGitHubAccounts, GuardStatus } from '@console/policies/types.ts';
import { visibleVmCondition } from '../workstations/store.ts';

/** Guards from this version check each machine's approved accounts instead of organisation membership. */
export const ACCOUNT_LIST_GUARD_VERSION = [1, 1, 50] as const;

export function guardReadsAccountList(version: string): boolean {
  const parts = version.split('.').map((p) => Number.parseInt(p, 10) || 0);
  for (let i = 0; i < ACCOUNT_LIST_GUARD_VERSION.length; i++) {
    const a = parts[i] ?? 0;
    const b = ACCOUNT_LIST_GUARD_VERSION[i]!;
    if (a !== b) return a > b;
  }
  return true;
}

export interface GuardReport {
  isStale: boolean;
  blockingMechanism: string;
  blockedDomainCount: number;
  enforcementDowngradeReason: string | null;
  guardLastPlatformResult: string | null;
  guardServiceState: string;
  guardVersion: string;
}

export function storeGuardReport(db: Db, vmId: string, report: GuardReport, now = new Date()): void {
  db.prepare(
    `INSERT INTO guard_status (vm_id, is_stale, blocking_mechanism, blocked_domain_count,
       enforcement_downgrade_reason, guard_last_platform_result, guard_service_state, guard_version, reported_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)
     ON CONFLICT (vm_id) DO UPDATE SET is_stale = excluded.is_stale,
       blocking_mechanism = excluded.blocking_mechanism, blocked_domain_count = excluded.blocked_domain_count,
       enforcement_downgrade_reason = excluded.enforcement_downgrade_reason,
       guard_last_platform_result = excluded.guard_last_platform_result,
       guard_service_state = excluded.guard_service_state, guard_version = excluded.guard_version,
       reported_utc = excluded.reported_utc`,
  ).run(
    vmId,
    report.isStale ? 1 : 0,
    report.blockingMechanism,
    report.blockedDomainCount,
    report.enforcementDowngradeReason,
    report.guardLastPlatformResult,
    report.guardServiceState,
    report.guardVersion,
    now.toISOString(),
  );
}

interface StatusRow {
  vm_id: string;
  is_stale: number;
  blocking_mechanism: string;
  blocked_domain_count: number;
  enforcement_downgrade_reason: string | null;
  guard_last_platform_result: string | null;
  guard_service_state: string;
  guard_version: string;
  logins: string | null;
}

const STATUS_SELECT = `SELECT s.*, a.logins FROM guard_status s
  JOIN vms v ON v.id = s.vm_id LEFT JOIN github_approved_accounts a ON a.vm_id = s.vm_id`;

function statusOf(row: StatusRow): GuardStatus {
  return {
    virtualMachineId: row.vm_id,
    isStale: row.is_stale === 1,
    blockingMechanism: row.blocking_mechanism,
    blockedDomainCount: row.blocked_domain_count,
    enforcementDowngradeReason: row.enforcement_downgrade_reason ?? '',
    guardLastPlatformResult: row.guard_last_platform_result,
    guardServiceState: row.guard_service_state,
    // An older guard does not read the list, so it has no count to report.
    approvedGitHubLoginCount: guardReadsAccountList(row.guard_version)
      ? (JSON.parse(row.logins ?? '[]') as string[]).length
      : null,
  };
}

/** The statuses of the machines the administrator may see that have reported. */
export function guardStatuses(db: Db, admin: AdminRow): GuardStatus[] {
  const cond = visibleVmCondition(admin);
  const rows = db
    .prepare(`${STATUS_SELECT} WHERE ${cond.sql} ORDER BY v.name, v.id`)
    .all(...cond.params) as StatusRow[];
  return rows.map(statusOf);
}

/** One machine's status, or undefined when it has not reported. */
export function guardStatus(db: Db, vmId: string): GuardStatus | undefined {
  const row = db.prepare(`${STATUS_SELECT} WHERE s.vm_id = ?`).get(vmId) as StatusRow | undefined;
  return row ? statusOf(row) : undefined;
}

// ---- Approved GitHub accounts ----

export function approvedAccounts(db: Db, vmId: string): ApprovedGitHubAccounts {
  const row = db.prepare('SELECT logins, version FROM github_approved_accounts WHERE vm_id = ?').get(vmId) as
    { logins: string; version: number } | undefined;
  return row
    ? { logins: JSON.parse(row.logins) as string[], version: row.version }
    : { logins: [], version: 0 };
}

export function saveApprovedAccounts(
  db: Db,
  vmId: string,
  logins: readonly string[],
  now = new Date(),
): ApprovedGitHubAccounts {
  db.prepare(
    `INSERT INTO github_approved_accounts (vm_id, logins, version, updated_utc) VALUES (?, ?, 1, ?)
     ON CONFLICT (vm_id) DO UPDATE SET logins = excluded.logins, version = version + 1,
       updated_utc = excluded.updated_utc`,
  ).run(vmId, JSON.stringify(logins), now.toISOString());
  return approvedAccounts(db, vmId);
}

/** The GitHub user names the service can confirm exist (its mirror of the directory). */
export function addKnownLogins(db: Db, logins: readonly string[]): void {
  const insert = db.prepare('INSERT OR IGNORE INTO github_known_logins (login) VALUES (?)');
  for (const login of logins) insert.run(login);
}

export function isKnownLogin(db: Db, login: string): boolean {
  return db.prepare('SELECT 1 FROM github_known_logins WHERE login = ?').get(login) !== undefined;
}
