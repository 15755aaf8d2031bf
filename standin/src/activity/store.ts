import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';

export const activityMigrations: Migration[] = [
  {
    id: 'activity-1',
    sql: `CREATE TABLE activity_samples (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      captured_utc TEXT NOT NULL,
      application_name TEXT NOT NULL,
      url TEXT,
      window_title TEXT,
      task_label TEXT,
      duration_seconds REAL NOT NULL,
      screenshot_ref TEXT UNIQUE
    );
    CREATE INDEX activity_samples_vm_time ON activity_samples (vm_id, captured_utc);
    CREATE INDEX activity_samples_time ON activity_samples (captured_utc);
    CREATE TABLE activity_category_rules (
      id TEXT PRIMARY KEY,
      field TEXT NOT NULL CHECK (field IN ('Application', 'WindowTitle', 'Url')),
      pattern TEXT NOT NULL,
      category TEXT NOT NULL CHECK (category IN ('Productive', 'Neutral', 'Unproductive')),
      priority INTEGER NOT NULL
    );`,
  },
];

export type ActivityCategory = 'Productive' | 'Neutral' | 'Unproductive' | 'Unknown';
export const ACTIVITY_CATEGORIES: readonly ActivityCategory[] = [
  'Productive',
  'Neutral',
  'Unproductive',
  'Unknown',
];

export interface SampleRow {
  id: string;
  vm_id: string;
  captured_utc: string;
  application_name: string;
  url: string | null;
  window_title: string | null;
  task_label: string | null;
  duration_seconds: number;
  screenshot_ref: string | null;
}

export interface CategoryRule {
  id: string;
  field: 'Application' | 'WindowTitle' | 'Url';
  pattern: string;
  category: Exclude<ActivityCategory, 'Unknown'>;
  priority: number;
}

export function insertSample(db: Db, row: Omit<SampleRow, 'id'>): SampleRow {
  const full: SampleRow = { id: randomUUID(), ...row };
  db.prepare(
    `INSERT INTO activity_samples (id, vm_id, captured_utc, application_name, url, window_title, task_label,
       duration_seconds, screenshot_ref)
     VALUES (@id, @vm_id, @captured_utc, @application_name, @url, @window_title, @task_label, @duration_seconds,
       @screenshot_ref)`,
  ).run(full);
  return full;
}

export function insertRule(db: Db, rule: Omit<CategoryRule, 'id'>): CategoryRule {
  const full: CategoryRule = { id: randomUUID(), ...rule };
  db.prepare(
    'INSERT INTO activity_category_rules (id, field, pattern, category, priority) VALUES (@id, @field, @pattern, @category, @priority)',
  ).run(full);
  return full;
}

export const RULE_FIELDS: readonly CategoryRule['field'][] = ['Application', 'WindowTitle', 'Url'];
export const RULE_CATEGORIES: readonly CategoryRule['category'][] = ['Productive', 'Neutral', 'Unproductive'];

/** In the order they are tried: lowest priority number first, then the longer pattern, then the older rule. */
export function listRules(db: Db): CategoryRule[] {
  return db
    .prepare(
      `SELECT id, field, pattern, category, priority FROM activity_category_rules
       ORDER BY priority, length(pattern) DESC, rowid`,
    )
    .all() as CategoryRule[];
}

export function getRule(db: Db, id: string): CategoryRule | undefined {
  return db
    .prepare('SELECT id, field, pattern, category, priority FROM activity_category_rules WHERE id = ?')
    .get(id) as CategoryRule | undefined;
}

export function deleteRule(db: Db, id: string): boolean {
  return db.prepare('DELETE FROM activity_category_rules WHERE id = ?').run(id).changes === 1;
}

/**
 * Categories are worked out at read time, so a rule change re-colours the past too. Among the rules whose
 * pattern occurs (ignoring case) in their field, the lowest priority number wins, then the longer pattern.
 */
export function categoriser(rules: readonly CategoryRule[]): (sample: SampleRow) => ActivityCategory {
  const ordered = [...rules].sort((a, b) => a.priority - b.priority || b.pattern.length - a.pattern.length);
  const prepared = ordered.map((rule) => ({ ...rule, needle: rule.pattern.toLowerCase() }));
  return (sample) => {
    for (const rule of prepared) {
      const text =
        rule.field === 'Application'
          ? sample.application_name
          : rule.field === 'WindowTitle'
            ? sample.window_title
            : sample.url;
      if (text && text.toLowerCase().includes(rule.needle)) return rule.category;
    }
    return 'Unknown';
  };
}

export interface SampleWindow {
  /** Machines to read; null reads none. */
  vmIds: readonly string[];
  fromUtc: string | null;
  toUtc: string | null;
}

/** Samples of the given machines inside the window, newest first. */
export function samplesIn(db: Db, window: SampleWindow): SampleRow[] {
  if (window.vmIds.length === 0) return [];
  const where = [`vm_id IN (SELECT value FROM json_each(?))`];
  const params: unknown[] = [JSON.stringify(window.vmIds)];
  if (window.fromUtc) {
    where.push('captured_utc >= ?');
    params.push(window.fromUtc);
  }
  if (window.toUtc) {
    where.push('captured_utc <= ?');
    params.push(window.toUtc);
  }
  return db
    .prepare(`SELECT * FROM activity_samples WHERE ${where.join(' AND ')} ORDER BY captured_utc DESC, id`)
    .all(...params) as SampleRow[];
}

export function sampleByShot(db: Db, ref: string): SampleRow | undefined {
  return db.prepare('SELECT * FROM activity_samples WHERE screenshot_ref = ?').get(ref) as
    SampleRow | undefined;
}
