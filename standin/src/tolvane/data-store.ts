// Google Workspace decisions, file-transfer limits and approved GitHub resources, per scope, and the
// GitHub access mode. SQL only here.
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { StoredScope } from './scope.ts';

export const dataMigrations: Migration[] = [
  {
    id: 'tolvane-data-1',
    sql: `CREATE TABLE tolvane_google_rules (
      id TEXT PRIMARY KEY,
      service TEXT NOT NULL,
      decision TEXT NOT NULL,
      scope_level INTEGER NOT NULL,
      scope_subject_id TEXT NOT NULL DEFAULT '',
      scope_label TEXT,
      updated_utc TEXT NOT NULL,
      UNIQUE (service, scope_level, scope_subject_id)
    );
    CREATE TABLE tolvane_dlp_policies (
      id TEXT PRIMARY KEY,
      scope_level INTEGER NOT NULL,
      scope_subject_id TEXT NOT NULL DEFAULT '',
      scope_label TEXT,
      max_bytes INTEGER NOT NULL,
      allowed_extensions TEXT,
      updated_utc TEXT NOT NULL,
      UNIQUE (scope_level, scope_subject_id)
    );
    CREATE TABLE tolvane_github_resources (
      id TEXT PRIMARY KEY,
      owner TEXT NOT NULL,
      repo TEXT,
      scope_level INTEGER NOT NULL,
      scope_subject_id TEXT NOT NULL DEFAULT '',
      scope_label TEXT,
      enabled INTEGER NOT NULL,
      permissions TEXT NOT NULL,
      created_utc TEXT NOT NULL
    );
    CREATE UNIQUE INDEX tolvane_github_resource_key ON tolvane_github_resources
      (lower(owner), lower(COALESCE(repo, '')), scope_level, scope_subject_id);
    CREATE TABLE tolvane_github_settings (
      id INTEGER PRIMARY KEY CHECK (id = 1),
      value TEXT NOT NULL
    );`,
  },
];

export interface ScopedRow {
  id: string;
  scope_level: number;
  scope_subject_id: string;
  scope_label: string | null;
}

export interface GoogleRuleRow extends ScopedRow {
  service: string;
  decision: 'Block' | 'Allow';
  updated_utc: string;
}

export function googleRules(db: Db): GoogleRuleRow[] {
  return db
    .prepare('SELECT * FROM tolvane_google_rules ORDER BY scope_level, scope_label, id')
    .all() as GoogleRuleRow[];
}

export function getGoogleRule(db: Db, id: string): GoogleRuleRow | undefined {
  return db.prepare('SELECT * FROM tolvane_google_rules WHERE id = ?').get(id) as GoogleRuleRow | undefined;
}

export function saveGoogleRule(
  db: Db,
  service: string,
  decision: string,
  scope: StoredScope,
  now: Date,
): string {
  const id = randomUUID();
  const row = db
    .prepare(
      `INSERT INTO tolvane_google_rules (id, service, decision, scope_level, scope_subject_id, scope_label, updated_utc)
       VALUES (?, ?, ?, ?, ?, ?, ?)
       ON CONFLICT (service, scope_level, scope_subject_id) DO UPDATE SET decision = excluded.decision,
         scope_label = excluded.scope_label, updated_utc = excluded.updated_utc
       RETURNING id`,
    )
    .get(
      id,
      service,
      decision,
      scope.scopeLevel,
      scope.scopeSubjectId,
      scope.scopeLabel,
      now.toISOString(),
    ) as { id: string };
  return row.id;
}

export function deleteGoogleRule(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_google_rules WHERE id = ?').run(id);
}

export interface DlpRow extends ScopedRow {
  max_bytes: number;
  allowed_extensions: string | null;
  updated_utc: string;
}

export function dlpPolicies(db: Db): DlpRow[] {
  return db
    .prepare('SELECT * FROM tolvane_dlp_policies ORDER BY scope_level, scope_label, id')
    .all() as DlpRow[];
}

export function getDlpPolicy(db: Db, id: string): DlpRow | undefined {
  return db.prepare('SELECT * FROM tolvane_dlp_policies WHERE id = ?').get(id) as DlpRow | undefined;
}

export function saveDlpPolicy(
  db: Db,
  maxBytes: number,
  extensions: readonly string[] | null,
  scope: StoredScope,
  now: Date,
): string {
  const row = db
    .prepare(
      `INSERT INTO tolvane_dlp_policies (id, scope_level, scope_subject_id, scope_label, max_bytes, allowed_extensions, updated_utc)
       VALUES (?, ?, ?, ?, ?, ?, ?)
       ON CONFLICT (scope_level, scope_subject_id) DO UPDATE SET scope_label = excluded.scope_label,
         max_bytes = excluded.max_bytes, allowed_extensions = excluded.allowed_extensions, updated_utc = excluded.updated_utc
       RETURNING id`,
    )
    .get(
      randomUUID(),
      scope.scopeLevel,
      scope.scopeSubjectId,
      scope.scopeLabel,
      maxBytes,
      extensions === null ? null : JSON.stringify(extensions),
      now.toISOString(),
    ) as { id: string };
  return row.id;
}

export function deleteDlpPolicy(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_dlp_policies WHERE id = ?').run(id);
}

export interface GitHubResourceRow extends ScopedRow {
  owner: string;
  repo: string | null;
  enabled: number;
  permissions: string;
  created_utc: string;
}

export function gitHubResources(db: Db): GitHubResourceRow[] {
  return db
    .prepare(
      "SELECT * FROM tolvane_github_resources ORDER BY lower(owner), lower(COALESCE(repo, '')), scope_level, id",
    )
    .all() as GitHubResourceRow[];
}

export function getGitHubResource(db: Db, id: string): GitHubResourceRow | undefined {
  return db.prepare('SELECT * FROM tolvane_github_resources WHERE id = ?').get(id) as
    GitHubResourceRow | undefined;
}

export function findGitHubResource(
  db: Db,
  owner: string,
  repo: string | null,
  scope: StoredScope,
): GitHubResourceRow | undefined {
  return db
    .prepare(
      `SELECT * FROM tolvane_github_resources WHERE lower(owner) = lower(?) AND lower(COALESCE(repo, '')) = lower(?)
       AND scope_level = ? AND scope_subject_id = ?`,
    )
    .get(owner, repo ?? '', scope.scopeLevel, scope.scopeSubjectId) as GitHubResourceRow | undefined;
}

export function insertGitHubResource(
  db: Db,
  r: { owner: string; repo: string | null; scope: StoredScope; permissions: Record<string, boolean> },
  now: Date,
): GitHubResourceRow {
  const row: GitHubResourceRow = {
    id: randomUUID(),
    owner: r.owner,
    repo: r.repo,
    scope_level: r.scope.scopeLevel,
    scope_subject_id: r.scope.scopeSubjectId,
    scope_label: r.scope.scopeLabel,
    enabled: 1,
    permissions: JSON.stringify(r.permissions),
    created_utc: now.toISOString(),
  };
  db.prepare(
    `INSERT INTO tolvane_github_resources (id, owner, repo, scope_level, scope_subject_id, scope_label, enabled, permissions, created_utc)
     VALUES (@id, @owner, @repo, @scope_level, @scope_subject_id, @scope_label, @enabled, @permissions, @created_utc)`,
  ).run(row);
  return row;
}

export function setGitHubResourceEnabled(db: Db, id: string, enabled: boolean): void {
  db.prepare('UPDATE tolvane_github_resources SET enabled = ? WHERE id = ?').run(enabled ? 1 : 0, id);
}

export function setGitHubPermissions(db: Db, id: string, permissions: Record<string, boolean>): void {
  db.prepare('UPDATE tolvane_github_resources SET permissions = ? WHERE id = ?').run(
    JSON.stringify(permissions),
    id,
  );
}

export function deleteGitHubResource(db: Db, id: string): void {
  db.prepare('DELETE FROM tolvane_github_resources WHERE id = ?').run(id);
}

export function readGitHubSettings(db: Db): Record<string, unknown> | null {
  const row = db.prepare('SELECT value FROM tolvane_github_settings WHERE id = 1').get() as
    { value: string } | undefined;
  return row ? (JSON.parse(row.value) as Record<string, unknown>) : null;
}

export function writeGitHubSettings(db: Db, value: Record<string, unknown>): void {
  db.prepare(
    'INSERT INTO tolvane_github_settings (id, value) VALUES (1, ?) ON CONFLICT (id) DO UPDATE SET value = excluded.value',
  ).run(JSON.stringify(value));
}
