// The catalog of known services and their categories, and the block / allow rules on them per scope.
// SQL only here; the effective state is worked out in effective.ts from what these reads return.
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { DEFAULT_CATEGORIES, DEFAULT_SERVICES } from './catalog-data.ts';

export const catalogMigrations: Migration[] = [
  {
    id: 'tolvane-1',
    sql: `CREATE TABLE tolvane_categories (
      key TEXT PRIMARY KEY,
      name TEXT NOT NULL,
      risk TEXT NOT NULL,
      description TEXT NOT NULL DEFAULT '',
      is_custom INTEGER NOT NULL,
      created_utc TEXT NOT NULL
    );
    CREATE TABLE tolvane_services (
      key TEXT PRIMARY KEY,
      name TEXT NOT NULL,
      category_key TEXT NOT NULL REFERENCES tolvane_categories (key),
      risk TEXT NOT NULL,
      domains TEXT NOT NULL,
      api_domains TEXT NOT NULL DEFAULT '[]',
      cdn_domains TEXT NOT NULL DEFAULT '[]',
      executables TEXT NOT NULL DEFAULT '[]',
      classification TEXT NOT NULL DEFAULT '',
      description TEXT NOT NULL DEFAULT '',
      is_custom INTEGER NOT NULL,
      created_utc TEXT NOT NULL
    );
    CREATE TABLE tolvane_catalog_rules (
      id TEXT PRIMARY KEY,
      target_kind TEXT NOT NULL,
      target_key TEXT NOT NULL,
      action TEXT NOT NULL,
      scope_level INTEGER NOT NULL,
      scope_subject_id TEXT NOT NULL DEFAULT '',
      scope_label TEXT,
      reason TEXT,
      updated_utc TEXT NOT NULL,
      UNIQUE (target_kind, target_key, scope_level, scope_subject_id)
    );`,
  },
];

export type TargetKind = 'Service' | 'Category';
export type RuleAction = 'Block' | 'Allow';

export interface CategoryRow {
  key: string;
  name: string;
  risk: string;
  description: string;
  is_custom: number;
  created_utc: string;
}

export interface ServiceRow {
  key: string;
  name: string;
  category_key: string;
  risk: string;
  domains: string;
  api_domains: string;
  cdn_domains: string;
  executables: string;
  classification: string;
  description: string;
  is_custom: number;
  created_utc: string;
}

export interface RuleRow {
  id: string;
  target_kind: TargetKind;
  target_key: string;
  action: RuleAction;
  scope_level: number;
  scope_subject_id: string;
  scope_label: string | null;
  reason: string | null;
  updated_utc: string;
}

export function allCategories(db: Db): CategoryRow[] {
  return db
    .prepare('SELECT * FROM tolvane_categories ORDER BY name COLLATE NOCASE, key')
    .all() as CategoryRow[];
}

export function getCategory(db: Db, key: string): CategoryRow | undefined {
  return db.prepare('SELECT * FROM tolvane_categories WHERE key = ?').get(key) as CategoryRow | undefined;
}

export function allServices(db: Db): ServiceRow[] {
  return db.prepare('SELECT * FROM tolvane_services ORDER BY name COLLATE NOCASE, key').all() as ServiceRow[];
}

export function getService(db: Db, key: string): ServiceRow | undefined {
  return db.prepare('SELECT * FROM tolvane_services WHERE key = ?').get(key) as ServiceRow | undefined;
}

export function serviceCounts(db: Db): Map<string, number> {
  const rows = db
    .prepare('SELECT category_key AS key, COUNT(*) AS n FROM tolvane_services GROUP BY category_key')
    .all() as { key: string; n: number }[];
  return new Map(rows.map((r) => [r.key, r.n]));
}

export function allRules(db: Db): RuleRow[] {
  return db
    .prepare('SELECT * FROM tolvane_catalog_rules ORDER BY scope_level, scope_label, id')
    .all() as RuleRow[];
}

export function getRule(db: Db, id: string): RuleRow | undefined {
  return db.prepare('SELECT * FROM tolvane_catalog_rules WHERE id = ?').get(id) as RuleRow | undefined;
}

export interface RuleInput {
  targetKind: TargetKind;
  targetKey: string;
  action: RuleAction;
  scopeLevel: 0 | 6;
  scopeSubjectId: string;
  scopeLabel: string | null;
  reason: string | null;
}

/** Sets the rule for a target at one scope; says whether it was new, changed or already so. */
export function upsertRule(
  db: Db,
  input: RuleInput,
  now: Date,
): { row: RuleRow; outcome: 'created' | 'updated' | 'unchanged'; before: RuleRow | null } {
  const before =
    (db
      .prepare(
        `SELECT * FROM tolvane_catalog_rules
         WHERE target_kind = ? AND target_key = ? AND scope_level = ? AND scope_subject_id = ?`,
      )
      .get(input.targetKind, input.targetKey, input.scopeLevel, input.scopeSubjectId) as
      RuleRow | undefined) ?? null;
  if (
    before &&
    before.action === input.action &&
    before.reason === input.reason &&
    before.scope_label === input.scopeLabel
  ) {
    return { row: before, outcome: 'unchanged', before };
  }
  const row: RuleRow = {
    id: before?.id ?? randomUUID(),
    target_kind: input.targetKind,
    target_key: input.targetKey,
    action: input.action,
    scope_level: input.scopeLevel,
    scope_subject_id: input.scopeSubjectId,
    scope_label: input.scopeLabel,
    reason: input.reason,
    updated_utc: now.toISOString(),
  };
  db.prepare(
    `INSERT INTO tolvane_catalog_rules
       (id, target_kind, target_key, action, scope_level, scope_subject_id, scope_label, reason, updated_utc)
     VALUES (@id, @target_kind, @target_key, @action, @scope_level, @scope_subject_id, @scope_label, @reason, @updated_utc)
     ON CONFLICT (id) DO UPDATE SET action = excluded.action, scope_label = excluded.scope_label,
       reason = excluded.reason, updated_utc = excluded.updated_utc`,
  ).run(row);
  return { row, outcome: before ? 'updated' : 'created', before };
}

export function deleteRule(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_catalog_rules WHERE id = ?').run(id);
}

function json(list: readonly string[] | undefined): string {
  return JSON.stringify(list ?? []);
}

/** Adds what of the default catalog is missing; running it again adds nothing. */
export function seedDefaultCatalog(db: Db, now: Date): { servicesAdded: number; categoriesAdded: number } {
  const at = now.toISOString();
  const addCategory = db.prepare(
    `INSERT OR IGNORE INTO tolvane_categories (key, name, risk, description, is_custom, created_utc)
     VALUES (?, ?, ?, ?, 0, ?)`,
  );
  const addService = db.prepare(
    `INSERT OR IGNORE INTO tolvane_services (key, name, category_key, risk, domains, api_domains, cdn_domains,
       executables, classification, description, is_custom, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)`,
  );
  return db.transaction(() => {
    let categoriesAdded = 0;
    let servicesAdded = 0;
    for (const c of DEFAULT_CATEGORIES)
      categoriesAdded += addCategory.run(c.key, c.name, c.risk, c.description, at).changes;
    for (const s of DEFAULT_SERVICES) {
      servicesAdded += addService.run(
        s.key,
        s.name,
        s.category,
        s.risk,
        json(s.domains),
        json(s.apiDomains),
        json(s.cdnDomains),
        json(s.executables),
        s.classification,
        s.description,
        at,
      ).changes;
    }
    return { servicesAdded, categoriesAdded };
  })();
}

export function insertCustomCategory(db: Db, key: string, name: string, now: Date): void {
  db.prepare(
    `INSERT INTO tolvane_categories (key, name, risk, description, is_custom, created_utc)
     VALUES (?, ?, 'Low', '', 1, ?)`,
  ).run(key, name, now.toISOString());
}

export interface CustomServiceInput {
  key: string;
  name: string;
  categoryKey: string;
  domains: string[];
  risk: string;
}

/** Creates or replaces a custom service. */
export function saveCustomService(db: Db, input: CustomServiceInput, now: Date): 'created' | 'updated' {
  const existed = getService(db, input.key) !== undefined;
  db.prepare(
    `INSERT INTO tolvane_services (key, name, category_key, risk, domains, classification, description, is_custom, created_utc)
     VALUES (?, ?, ?, ?, ?, 'Custom', '', 1, ?)
     ON CONFLICT (key) DO UPDATE SET name = excluded.name, category_key = excluded.category_key,
       risk = excluded.risk, domains = excluded.domains`,
  ).run(input.key, input.name, input.categoryKey, input.risk, json(input.domains), now.toISOString());
  return existed ? 'updated' : 'created';
}

/** Removes a service with the rules that name it. */
export function deleteService(db: Db, key: string): void {
  db.transaction(() => {
    db.prepare("DELETE FROM tolvane_catalog_rules WHERE target_kind = 'Service' AND target_key = ?").run(key);
    db.prepare('DELETE FROM tolvane_services WHERE key = ?').run(key);
  })();
}

export function parseList(text: string): string[] {
  const value = JSON.parse(text) as unknown;
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
}
