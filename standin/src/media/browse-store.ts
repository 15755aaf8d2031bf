// SQL of the recordings and screenshots browsers: per-machine pages, day counts, deletion selections
// and the background deletion jobs.

import type { Db, Migration } from '../db/database.ts';
import type { SampleRow } from '../activity/store.ts';
import type { MediaKind, MediaRow } from './store.ts';

export const browseMigrations: Migration[] = [
  {
    id: 'media-2',
    sql: `CREATE TABLE deletion_jobs (
      id TEXT PRIMARY KEY,
      kind TEXT NOT NULL CHECK (kind IN ('Recording', 'Screenshot')),
      vm_id TEXT NOT NULL,
      actor_id TEXT,
      scope_label TEXT NOT NULL,
      status TEXT NOT NULL CHECK (status IN ('Queued', 'Running', 'Completed', 'Failed')),
      keys_json TEXT NOT NULL,
      total_items INTEGER NOT NULL,
      processed_items INTEGER NOT NULL DEFAULT 0,
      bytes_freed INTEGER NOT NULL DEFAULT 0,
      error TEXT,
      created_utc TEXT NOT NULL,
      finished_utc TEXT
    );`,
  },
  {
    // A page of a machine's screenshots is read from this index alone (the pages skipped before it too).
    id: 'media-3',
    sql: `CREATE INDEX media_items_vm_order ON media_items (vm_id, kind, captured_utc DESC, key);`,
  },
];

/** What a deletion covers: ids, a capture window, or (neither) everything of the machine. */
export interface Selection {
  kind: MediaKind;
  vmId: string;
  ids: readonly string[] | null;
  fromUtc: string | null;
  toUtc: string | null;
}

/** The stored items a selection covers, uploaded no later than `asOfUtc`, newest first. */
export function selectionRows(db: Db, s: Selection, asOfUtc: string): MediaRow[] {
  const where = ['kind = ?', 'vm_id = ?', 'uploaded_utc <= ?'];
  const params: unknown[] = [s.kind, s.vmId, asOfUtc];
  if (s.ids !== null) {
    // Recordings are named by their key, screenshots by their reference.
    where.push(`${s.kind === 'Recording' ? 'key' : 'screenshot_ref'} IN (SELECT value FROM json_each(?))`);
    params.push(JSON.stringify(s.ids));
  }
  if (s.fromUtc !== null) {
    where.push('captured_utc >= ?');
    params.push(s.fromUtc);
  }
  if (s.toUtc !== null) {
    where.push('captured_utc < ?');
    params.push(s.toUtc);
  }
  return db
    .prepare(`SELECT * FROM media_items WHERE ${where.join(' AND ')} ORDER BY captured_utc DESC, key`)
    .all(...params) as MediaRow[];
}

export interface ShotRow {
  media: MediaRow;
  sample: SampleRow | null;
}

export function screenshotCount(db: Db, vmId: string, fromUtc: string | null, toUtc: string | null): number {
  const { where, params } = shotWhere(vmId, fromUtc, toUtc);
  return (
    db.prepare(`SELECT COUNT(*) AS n FROM media_items m WHERE ${where}`).get(...params) as { n: number }
  ).n;
}

function shotWhere(
  vmId: string,
  fromUtc: string | null,
  toUtc: string | null,
  table = 'm',
): { where: string; params: unknown[] } {
  const parts = [`${table}.kind = 'Screenshot'`, `${table}.vm_id = ?`];
  const params: unknown[] = [vmId];
  if (fromUtc !== null) {
    parts.push(`${table}.captured_utc >= ?`);
    params.push(fromUtc);
  }
  if (toUtc !== null) {
    parts.push(`${table}.captured_utc < ?`);
    params.push(toUtc);
  }
  return { where: parts.join(' AND '), params };
}

/** One page of a machine's stored screenshots, newest first, with the activity sample each belongs to. */
export function screenshotPage(
  db: Db,
  vmId: string,
  fromUtc: string | null,
  toUtc: string | null,
  offset: number,
  limit: number,
): ShotRow[] {
  const { where, params } = shotWhere(vmId, fromUtc, toUtc, 'i');
  // The page's keys first, from the index alone; only its rows are then read and joined. (Joining in
  // the same step reads and joins every row that the offset skips.)
  const rows = db
    .prepare(
      `SELECT m.*, s.id AS s_id, s.application_name AS s_app, s.url AS s_url, s.window_title AS s_title,
         s.task_label AS s_task, s.duration_seconds AS s_duration
       FROM (SELECT i.key FROM media_items i WHERE ${where} ORDER BY i.captured_utc DESC, i.key LIMIT ? OFFSET ?) p
       JOIN media_items m ON m.key = p.key
       LEFT JOIN activity_samples s ON s.screenshot_ref = m.screenshot_ref
       ORDER BY m.captured_utc DESC, m.key`,
    )
    .all(...params, limit, offset) as (MediaRow & {
    s_id: string | null;
    s_app: string | null;
    s_url: string | null;
    s_title: string | null;
    s_task: string | null;
    s_duration: number | null;
  })[];
  return rows.map((r) => ({
    media: r,
    sample:
      r.s_id === null
        ? null
        : {
            id: r.s_id,
            vm_id: r.vm_id,
            captured_utc: r.captured_utc,
            application_name: r.s_app ?? '',
            url: r.s_url,
            window_title: r.s_title,
            task_label: r.s_task,
            duration_seconds: r.s_duration ?? 0,
            screenshot_ref: r.screenshot_ref,
          },
  }));
}

/** Screenshots per local calendar day, for a viewer `offsetMinutes` east of UTC; newest day first. */
export function screenshotDays(
  db: Db,
  vmId: string,
  offsetMinutes: number,
): { date: string; count: number }[] {
  return db
    .prepare(
      `SELECT date(captured_utc, ?) AS date, COUNT(*) AS count FROM media_items
       WHERE kind = 'Screenshot' AND vm_id = ? GROUP BY 1 ORDER BY 1 DESC`,
    )
    .all(`${offsetMinutes >= 0 ? '+' : ''}${offsetMinutes} minutes`, vmId) as {
    date: string;
    count: number;
  }[];
}

export function screenshotByRef(db: Db, vmId: string, ref: string): MediaRow | undefined {
  return db
    .prepare("SELECT * FROM media_items WHERE kind = 'Screenshot' AND vm_id = ? AND screenshot_ref = ?")
    .get(vmId, ref) as MediaRow | undefined;
}

export type JobStatus = 'Queued' | 'Running' | 'Completed' | 'Failed';

export interface JobRow {
  id: string;
  kind: MediaKind;
  vm_id: string;
  actor_id: string | null;
  scope_label: string;
  status: JobStatus;
  keys_json: string;
  total_items: number;
  processed_items: number;
  bytes_freed: number;
  error: string | null;
  created_utc: string;
  finished_utc: string | null;
}

export function insertJob(
  db: Db,
  job: Pick<JobRow, 'id' | 'kind' | 'vm_id' | 'actor_id' | 'scope_label' | 'created_utc'> & {
    keys: string[];
  },
): void {
  db.prepare(
    `INSERT INTO deletion_jobs (id, kind, vm_id, actor_id, scope_label, status, keys_json, total_items, created_utc)
     VALUES (?, ?, ?, ?, ?, 'Queued', ?, ?, ?)`,
  ).run(
    job.id,
    job.kind,
    job.vm_id,
    job.actor_id,
    job.scope_label,
    JSON.stringify(job.keys),
    job.keys.length,
    job.created_utc,
  );
}

export function jobById(db: Db, id: string): JobRow | undefined {
  return db.prepare('SELECT * FROM deletion_jobs WHERE id = ?').get(id) as JobRow | undefined;
}

export function unfinishedJobs(db: Db): JobRow[] {
  return db
    .prepare("SELECT * FROM deletion_jobs WHERE status IN ('Queued', 'Running') ORDER BY created_utc")
    .all() as JobRow[];
}

export function recordJobProgress(db: Db, id: string, processed: number, bytes: number): void {
  db.prepare(
    `UPDATE deletion_jobs SET status = 'Running', processed_items = processed_items + ?, bytes_freed = bytes_freed + ?
     WHERE id = ?`,
  ).run(processed, bytes, id);
}

export function finishJob(
  db: Db,
  id: string,
  status: 'Completed' | 'Failed',
  error: string | null,
  at: string,
): void {
  db.prepare('UPDATE deletion_jobs SET status = ?, error = ?, finished_utc = ? WHERE id = ?').run(
    status,
    error,
    at,
    id,
  );
}

export function mediaByKeys(db: Db, keys: readonly string[]): MediaRow[] {
  return db
    .prepare('SELECT * FROM media_items WHERE key IN (SELECT value FROM json_each(?))')
    .all(JSON.stringify(keys)) as MediaRow[];
}
