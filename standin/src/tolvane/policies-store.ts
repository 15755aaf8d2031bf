// Named policies: a mutable shell (name, description, assignments) over an append-only list of
// versions. SQL only here.
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { canonicalRules, rulesHash, type PolicyRule } from './policies-logic.ts';

export const policyMigrations: Migration[] = [
  {
    id: 'tolvane-policies-1',
    sql: `CREATE TABLE tolvane_policies (
      id TEXT PRIMARY KEY,
      name TEXT NOT NULL,
      description TEXT,
      is_template INTEGER NOT NULL,
      template_key TEXT UNIQUE,
      created_utc TEXT NOT NULL
    );
    CREATE TABLE tolvane_policy_versions (
      policy_id TEXT NOT NULL REFERENCES tolvane_policies (id) ON DELETE CASCADE,
      version_number INTEGER NOT NULL,
      hash TEXT NOT NULL,
      rules TEXT NOT NULL,
      note TEXT,
      created_by TEXT,
      created_utc TEXT NOT NULL,
      PRIMARY KEY (policy_id, version_number)
    );
    CREATE TABLE tolvane_policy_assignments (
      id TEXT PRIMARY KEY,
      policy_id TEXT NOT NULL REFERENCES tolvane_policies (id) ON DELETE CASCADE,
      scope_level INTEGER NOT NULL,
      subject TEXT NOT NULL,
      label TEXT,
      created_utc TEXT NOT NULL,
      UNIQUE (policy_id, scope_level, subject)
    );`,
  },
];

export interface PolicyRow {
  id: string;
  name: string;
  description: string | null;
  is_template: number;
  template_key: string | null;
  created_utc: string;
}

export interface VersionRow {
  policy_id: string;
  version_number: number;
  hash: string;
  rules: string;
  note: string | null;
  created_by: string | null;
  created_utc: string;
}

export interface AssignmentRow {
  id: string;
  policy_id: string;
  scope_level: number;
  /** The employee or machine id, the typed department (or other) name, or '' for the organisation. */
  subject: string;
  label: string | null;
  created_utc: string;
}

export interface PolicySummaryRow extends PolicyRow {
  rule_count: number;
  assignment_count: number;
  version_count: number;
}

export function allPolicies(db: Db): PolicySummaryRow[] {
  return db
    .prepare(
      `SELECT p.*,
         COALESCE((SELECT json_array_length(v.rules) FROM tolvane_policy_versions v WHERE v.policy_id = p.id
           ORDER BY v.version_number DESC LIMIT 1), 0) AS rule_count,
         (SELECT COUNT(*) FROM tolvane_policy_assignments a WHERE a.policy_id = p.id) AS assignment_count,
         (SELECT COUNT(*) FROM tolvane_policy_versions v WHERE v.policy_id = p.id) AS version_count
       FROM tolvane_policies p ORDER BY p.is_template DESC, p.name COLLATE NOCASE, p.id`,
    )
    .all() as PolicySummaryRow[];
}

export function getPolicy(db: Db, id: string): PolicyRow | undefined {
  return db.prepare('SELECT * FROM tolvane_policies WHERE id = ?').get(id) as PolicyRow | undefined;
}

export function policyNamed(db: Db, name: string): PolicyRow | undefined {
  return db
    .prepare('SELECT * FROM tolvane_policies WHERE is_template = 0 AND name = ? COLLATE NOCASE')
    .get(name) as PolicyRow | undefined;
}

export function currentVersion(db: Db, policyId: string): VersionRow | undefined {
  return db
    .prepare('SELECT * FROM tolvane_policy_versions WHERE policy_id = ? ORDER BY version_number DESC LIMIT 1')
    .get(policyId) as VersionRow | undefined;
}

export function versionCount(db: Db, policyId: string): number {
  return (
    db.prepare('SELECT COUNT(*) AS n FROM tolvane_policy_versions WHERE policy_id = ?').get(policyId) as {
      n: number;
    }
  ).n;
}

export function assignments(db: Db, policyId: string): AssignmentRow[] {
  return db
    .prepare('SELECT * FROM tolvane_policy_assignments WHERE policy_id = ? ORDER BY scope_level, label, id')
    .all(policyId) as AssignmentRow[];
}

export function getAssignment(db: Db, id: string): AssignmentRow | undefined {
  return db.prepare('SELECT * FROM tolvane_policy_assignments WHERE id = ?').get(id) as
    AssignmentRow | undefined;
}

export function insertPolicy(
  db: Db,
  p: { name: string; description: string | null; isTemplate: boolean; templateKey: string | null },
  now: Date,
): PolicyRow {
  const row: PolicyRow = {
    id: randomUUID(),
    name: p.name,
    description: p.description,
    is_template: p.isTemplate ? 1 : 0,
    template_key: p.templateKey,
    created_utc: now.toISOString(),
  };
  db.prepare(
    `INSERT INTO tolvane_policies (id, name, description, is_template, template_key, created_utc)
     VALUES (@id, @name, @description, @is_template, @template_key, @created_utc)`,
  ).run(row);
  return row;
}

/** Appends a version with the next number and makes it current. */
export function addVersion(
  db: Db,
  policyId: string,
  rules: readonly PolicyRule[],
  note: string | null,
  createdBy: string | null,
  now: Date,
): VersionRow {
  return db.transaction(() => {
    const last = currentVersion(db, policyId);
    const row: VersionRow = {
      policy_id: policyId,
      version_number: (last?.version_number ?? 0) + 1,
      hash: rulesHash(rules),
      rules: JSON.stringify(canonicalRules(rules)),
      note,
      created_by: createdBy,
      created_utc: now.toISOString(),
    };
    db.prepare(
      `INSERT INTO tolvane_policy_versions (policy_id, version_number, hash, rules, note, created_by, created_utc)
       VALUES (@policy_id, @version_number, @hash, @rules, @note, @created_by, @created_utc)`,
    ).run(row);
    return row;
  })();
}

export function renamePolicy(db: Db, id: string, name: string, description: string | null): void {
  db.prepare('UPDATE tolvane_policies SET name = ?, description = ? WHERE id = ?').run(name, description, id);
}

export function deletePolicy(db: Db, id: string): void {
  db.transaction(() => {
    db.prepare('DELETE FROM tolvane_policy_assignments WHERE policy_id = ?').run(id);
    db.prepare('DELETE FROM tolvane_policy_versions WHERE policy_id = ?').run(id);
    db.prepare('DELETE FROM tolvane_policies WHERE id = ?').run(id);
  })();
}

export function findAssignment(
  db: Db,
  policyId: string,
  level: number,
  subject: string,
): AssignmentRow | undefined {
  return db
    .prepare(
      'SELECT * FROM tolvane_policy_assignments WHERE policy_id = ? AND scope_level = ? AND subject = ? COLLATE NOCASE',
    )
    .get(policyId, level, subject) as AssignmentRow | undefined;
}

export function insertAssignment(
  db: Db,
  a: { policyId: string; scopeLevel: number; subject: string; label: string | null },
  now: Date,
): AssignmentRow {
  const row: AssignmentRow = {
    id: randomUUID(),
    policy_id: a.policyId,
    scope_level: a.scopeLevel,
    subject: a.subject,
    label: a.label,
    created_utc: now.toISOString(),
  };
  db.prepare(
    `INSERT INTO tolvane_policy_assignments (id, policy_id, scope_level, subject, label, created_utc)
     VALUES (@id, @policy_id, @scope_level, @subject, @label, @created_utc)`,
  ).run(row);
  return row;
}

export function deleteAssignment(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_policy_assignments WHERE id = ?').run(id);
}

export interface TemplateSeed {
  key: string;
  name: string;
  description: string;
  rules: PolicyRule[];
}

export const BUILT_IN_TEMPLATES: readonly TemplateSeed[] = [
  {
    key: 'data-protection',
    name: 'Data protection baseline',
    description: 'Blocks personal file sharing, anonymizers and paste sites.',
    rules: [
      { targetKind: 'Category', targetKey: 'file-sharing', includeSubdomains: false, action: 'Block' },
      { targetKind: 'Category', targetKey: 'anonymizers', includeSubdomains: false, action: 'Block' },
      { targetKind: 'Service', targetKey: 'pastebin', includeSubdomains: false, action: 'Block' },
    ],
  },
  {
    key: 'remote-access-lockdown',
    name: 'Remote-access lockdown',
    description: 'No remote-control tools or tunnels.',
    rules: [
      { targetKind: 'Category', targetKey: 'remote-access', includeSubdomains: false, action: 'Block' },
      { targetKind: 'Domain', targetKey: 'ngrok.io', includeSubdomains: true, action: 'Block' },
    ],
  },
  {
    key: 'developer',
    name: 'Developer workstation',
    description: 'Code hosting allowed, AI assistants blocked.',
    rules: [
      { targetKind: 'Category', targetKey: 'code-hosting', includeSubdomains: false, action: 'Allow' },
      { targetKind: 'Category', targetKey: 'ai-assistants', includeSubdomains: false, action: 'Block' },
    ],
  },
];

/** Creates the built-in templates that are missing; answers how many were created. */
export function seedTemplates(db: Db, now: Date): number {
  return db.transaction(() => {
    let seeded = 0;
    for (const t of BUILT_IN_TEMPLATES) {
      const exists = db.prepare('SELECT 1 FROM tolvane_policies WHERE template_key = ?').get(t.key);
      if (exists) continue;
      const p = insertPolicy(
        db,
        { name: t.name, description: t.description, isTemplate: true, templateKey: t.key },
        now,
      );
      addVersion(db, p.id, t.rules, null, null, now);
      seeded++;
    }
    return seeded;
  })();
}
