import type { Db, Migration } from '../db/database.ts';
import type { WebFilterLists, WebFilterPolicy } from '@console/policies/types.ts';

export const filterMigrations: Migration[] = [
  {
    id: 'filter-1',
    sql: `CREATE TABLE tolvane_settings (
      id INTEGER PRIMARY KEY CHECK (id = 1),
      enabled INTEGER NOT NULL,
      updated_utc TEXT
    );`,
  },
  {
    // `scope` is "global" or a machine id; machine rows go with their machine.
    id: 'filter-2',
    sql: `CREATE TABLE web_filter_policies (
      scope TEXT PRIMARY KEY,
      vm_id TEXT REFERENCES vms (id) ON DELETE CASCADE,
      lists TEXT NOT NULL,
      version INTEGER NOT NULL,
      updated_utc TEXT
    );
    CREATE TABLE github_org_tokens (
      scope TEXT PRIMARY KEY,
      vm_id TEXT REFERENCES vms (id) ON DELETE CASCADE,
      sealed TEXT NOT NULL,
      updated_utc TEXT NOT NULL
    );
    CREATE TABLE guard_status (
      vm_id TEXT PRIMARY KEY REFERENCES vms (id) ON DELETE CASCADE,
      is_stale INTEGER NOT NULL,
      blocking_mechanism TEXT NOT NULL,
      blocked_domain_count INTEGER NOT NULL,
      enforcement_downgrade_reason TEXT,
      guard_last_platform_result TEXT,
      guard_service_state TEXT NOT NULL,
      guard_version TEXT NOT NULL,
      reported_utc TEXT NOT NULL
    );
    CREATE TABLE github_approved_accounts (
      vm_id TEXT PRIMARY KEY REFERENCES vms (id) ON DELETE CASCADE,
      logins TEXT NOT NULL,
      version INTEGER NOT NULL,
      updated_utc TEXT
    );
    CREATE TABLE github_known_logins (login TEXT PRIMARY KEY);`,
  },
];

export function tolvaneEnabled(db: Db): boolean {
  const row = db.prepare('SELECT enabled FROM tolvane_settings WHERE id = 1').get() as
    { enabled: number } | undefined;
  return row?.enabled === 1;
}

export function setTolvaneEnabled(db: Db, enabled: boolean, now = new Date()): void {
  db.prepare(
    `INSERT INTO tolvane_settings (id, enabled, updated_utc) VALUES (1, ?, ?)
     ON CONFLICT (id) DO UPDATE SET enabled = excluded.enabled, updated_utc = excluded.updated_utc`,
  ).run(enabled ? 1 : 0, now.toISOString());
}

// ---- Web filter policies ----

export const GLOBAL_SCOPE = 'global';

/** What a never-saved policy holds: nothing listed, and Audit, as new installs start. */
export const EMPTY_LISTS: WebFilterLists = {
  blockedDomains: [],
  allowedDomains: [],
  approvedGitHubOrganizations: [],
  enforcementMode: 'Audit',
  blockedApplications: [],
  lockdownBlockedApplications: [],
  lockdownAllowedApplications: [],
  lockdownDisableFirmwareBoot: false,
};

interface PolicyRow {
  lists: string;
  version: number;
  updated_utc: string | null;
}

function policyRow(db: Db, scope: string): PolicyRow | undefined {
  return db
    .prepare('SELECT lists, version, updated_utc FROM web_filter_policies WHERE scope = ?')
    .get(scope) as PolicyRow | undefined;
}

function tokenRow(db: Db, scope: string): { sealed: string; updated_utc: string } | undefined {
  return db.prepare('SELECT sealed, updated_utc FROM github_org_tokens WHERE scope = ?').get(scope) as
    { sealed: string; updated_utc: string } | undefined;
}

function listsOf(row: PolicyRow | undefined): WebFilterLists {
  return row ? { ...EMPTY_LISTS, ...(JSON.parse(row.lists) as Partial<WebFilterLists>) } : { ...EMPTY_LISTS };
}

/** The global policy: version 0 and empty lists while nobody has saved it. */
export function globalFilterPolicy(db: Db): WebFilterPolicy {
  const row = policyRow(db, GLOBAL_SCOPE);
  const token = tokenRow(db, GLOBAL_SCOPE);
  return {
    ...listsOf(row),
    gitHubOrgTokenConfigured: token !== undefined,
    gitHubOrgTokenUpdatedUtc: token?.updated_utc ?? null,
    version: row?.version ?? 0,
    updatedUtc: row?.updated_utc ?? null,
  };
}

/**
 * A machine's policy: its own lists when it has them, else the global lists with version 0 (so the first
 * save creates its own). The token is always the machine's own.
 */
export function vmFilterPolicy(db: Db, vmId: string): WebFilterPolicy {
  const own = policyRow(db, vmId);
  const token = tokenRow(db, vmId);
  return {
    ...listsOf(own ?? policyRow(db, GLOBAL_SCOPE)),
    gitHubOrgTokenConfigured: token !== undefined,
    gitHubOrgTokenUpdatedUtc: token?.updated_utc ?? null,
    version: own?.version ?? 0,
    updatedUtc: own?.updated_utc ?? null,
  };
}

/** Writes the lists of a scope (the global one, or a machine's), raising its version. */
export function saveFilterLists(db: Db, scope: string, lists: WebFilterLists, now = new Date()): void {
  db.prepare(
    `INSERT INTO web_filter_policies (scope, vm_id, lists, version, updated_utc) VALUES (?, ?, ?, 1, ?)
     ON CONFLICT (scope) DO UPDATE SET lists = excluded.lists, version = version + 1,
       updated_utc = excluded.updated_utc`,
  ).run(scope, scope === GLOBAL_SCOPE ? null : scope, JSON.stringify(lists), now.toISOString());
}

/** Stores a sealed organisation token for a scope, or clears it (null). */
export function storeOrgToken(db: Db, scope: string, sealed: string | null, now = new Date()): void {
  if (sealed === null) {
    db.prepare('DELETE FROM github_org_tokens WHERE scope = ?').run(scope);
    return;
  }
  db.prepare(
    `INSERT INTO github_org_tokens (scope, vm_id, sealed, updated_utc) VALUES (?, ?, ?, ?)
     ON CONFLICT (scope) DO UPDATE SET sealed = excluded.sealed, updated_utc = excluded.updated_utc`,
  ).run(scope, scope === GLOBAL_SCOPE ? null : scope, sealed, now.toISOString());
}

/** The sealed token of a scope, for the guards that fetch it; never for the console. */
export function sealedOrgToken(db: Db, scope: string): string | undefined {
  return tokenRow(db, scope)?.sealed;
}
