// The custom deny and allow lists. SQL only here.
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { DEFAULT_DENY_RULES, parseDomain } from './lists-logic.ts';
import type { StoredScope } from './scope.ts';

export const listMigrations: Migration[] = [
  {
    id: 'tolvane-lists-1',
    sql: `CREATE TABLE tolvane_list_rules (
      id TEXT PRIMARY KEY,
      kind TEXT NOT NULL,
      domain TEXT NOT NULL,
      include_subdomains INTEGER NOT NULL,
      grp TEXT,
      reason TEXT,
      scope_level INTEGER NOT NULL,
      scope_subject_id TEXT NOT NULL DEFAULT '',
      scope_label TEXT,
      expires_utc TEXT,
      enabled INTEGER NOT NULL,
      source TEXT NOT NULL,
      created_utc TEXT NOT NULL,
      UNIQUE (kind, domain, include_subdomains, scope_level, scope_subject_id)
    );`,
  },
];

export type ListKind = 'deny' | 'allow';

export interface ListRuleRow {
  id: string;
  kind: ListKind;
  domain: string;
  include_subdomains: number;
  grp: string | null;
  reason: string | null;
  scope_level: number;
  scope_subject_id: string;
  scope_label: string | null;
  expires_utc: string | null;
  enabled: number;
  source: string;
  created_utc: string;
}

export function listRules(db: Db, kind: ListKind): ListRuleRow[] {
  return db
    .prepare('SELECT * FROM tolvane_list_rules WHERE kind = ? ORDER BY grp, domain, scope_level, id')
    .all(kind) as ListRuleRow[];
}

export function getListRule(db: Db, kind: ListKind, id: string): ListRuleRow | undefined {
  return db.prepare('SELECT * FROM tolvane_list_rules WHERE kind = ? AND id = ?').get(kind, id) as
    ListRuleRow | undefined;
}

export function findListRule(
  db: Db,
  kind: ListKind,
  domain: string,
  includeSubdomains: boolean,
  scope: StoredScope,
): ListRuleRow | undefined {
  return db
    .prepare(
      `SELECT * FROM tolvane_list_rules WHERE kind = ? AND domain = ? AND include_subdomains = ?
       AND scope_level = ? AND scope_subject_id = ?`,
    )
    .get(kind, domain, includeSubdomains ? 1 : 0, scope.scopeLevel, scope.scopeSubjectId) as
    ListRuleRow | undefined;
}

export interface NewListRule {
  kind: ListKind;
  domain: string;
  includeSubdomains: boolean;
  group: string | null;
  reason: string | null;
  scope: StoredScope;
  expiresUtc: string | null;
  source: string;
}

export function insertListRule(db: Db, rule: NewListRule, now: Date): ListRuleRow {
  return insertListRules(db, [rule], now)[0]!;
}

/** Several rules with one statement (an import); the caller holds the transaction. */
export function insertListRules(db: Db, rules: readonly NewListRule[], now: Date): ListRuleRow[] {
  const insert = db.prepare(
    `INSERT INTO tolvane_list_rules (id, kind, domain, include_subdomains, grp, reason, scope_level,
       scope_subject_id, scope_label, expires_utc, enabled, source, created_utc)
     VALUES (@id, @kind, @domain, @include_subdomains, @grp, @reason, @scope_level, @scope_subject_id,
       @scope_label, @expires_utc, @enabled, @source, @created_utc)`,
  );
  return rules.map((rule) => {
    const row = listRuleRow(rule, now);
    insert.run(row);
    return row;
  });
}

/** The rules of one list and scope, as `domain|includeSubdomains` keys, for checking many entries at once. */
export function listRuleKeys(db: Db, kind: ListKind, scope: StoredScope): Set<string> {
  const rows = db
    .prepare(
      `SELECT domain, include_subdomains FROM tolvane_list_rules
        WHERE kind = ? AND scope_level = ? AND scope_subject_id = ?`,
    )
    .all(kind, scope.scopeLevel, scope.scopeSubjectId) as { domain: string; include_subdomains: number }[];
  return new Set(rows.map((r) => listRuleKey(r.domain, r.include_subdomains === 1)));
}

export function listRuleKey(domain: string, includeSubdomains: boolean): string {
  return `${domain}|${includeSubdomains ? 1 : 0}`;
}

function listRuleRow(rule: NewListRule, now: Date): ListRuleRow {
  return {
    id: randomUUID(),
    kind: rule.kind,
    domain: rule.domain,
    include_subdomains: rule.includeSubdomains ? 1 : 0,
    grp: rule.group,
    reason: rule.reason,
    scope_level: rule.scope.scopeLevel,
    scope_subject_id: rule.scope.scopeSubjectId,
    scope_label: rule.scope.scopeLabel,
    expires_utc: rule.expiresUtc,
    enabled: 1,
    source: rule.source,
    created_utc: now.toISOString(),
  };
}

export function setListRuleEnabled(db: Db, id: string, enabled: boolean): void {
  db.prepare('UPDATE tolvane_list_rules SET enabled = ? WHERE id = ?').run(enabled ? 1 : 0, id);
}

export function deleteListRule(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_list_rules WHERE id = ?').run(id);
}

/** Adds the default deny rules that are missing; answers how many were added. */
export function seedDefaultDenylist(db: Db, now: Date): number {
  return db.transaction(() => {
    let added = 0;
    for (const [group, display, reason] of DEFAULT_DENY_RULES) {
      const parsed = parseDomain(display)!;
      const scope: StoredScope = { scopeLevel: 0, scopeSubjectId: '', scopeLabel: null };
      if (findListRule(db, 'deny', parsed.domain, parsed.includeSubdomains, scope)) continue;
      insertListRule(
        db,
        { kind: 'deny', ...parsed, group, reason, scope, expiresUtc: null, source: 'Default' },
        now,
      );
      added++;
    }
    return added;
  })();
}
