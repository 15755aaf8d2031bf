import type { Db, Migration } from '../db/database.ts';

export const mediaMigrations: Migration[] = [
  {
    id: 'media-1',
    sql: `CREATE TABLE media_items (
      key TEXT PRIMARY KEY,
      kind TEXT NOT NULL CHECK (kind IN ('Recording', 'Screenshot')),
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      captured_utc TEXT NOT NULL,
      file_extension TEXT NOT NULL,
      content_type TEXT NOT NULL,
      size_bytes INTEGER NOT NULL,
      sha256 TEXT NOT NULL,
      stored_name TEXT NOT NULL,
      duration_seconds REAL,
      recording_kind TEXT,
      screenshot_ref TEXT UNIQUE,
      uploaded_utc TEXT NOT NULL,
      saved_utc TEXT,
      saved_device TEXT
    );
    CREATE INDEX media_items_pending ON media_items (kind, saved_utc, captured_utc, key);
    CREATE INDEX media_items_vm ON media_items (vm_id, kind, captured_utc);
    CREATE TABLE retention_policies (
      kind TEXT PRIMARY KEY CHECK (kind IN ('recordings', 'screenshots')),
      enabled INTEGER NOT NULL,
      hours INTEGER NOT NULL,
      is_default INTEGER NOT NULL,
      updated_utc TEXT
    );
    CREATE TABLE retention_runs (
      kind TEXT PRIMARY KEY CHECK (kind IN ('recordings', 'screenshots')),
      utc TEXT NOT NULL,
      removed INTEGER NOT NULL,
      bytes INTEGER NOT NULL
    );
    CREATE TABLE storage_deletions (
      stored_name TEXT PRIMARY KEY,
      size_bytes INTEGER NOT NULL,
      attempts INTEGER NOT NULL DEFAULT 0,
      last_error TEXT
    );
    CREATE TABLE media_state (
      name TEXT PRIMARY KEY,
      value TEXT NOT NULL
    );`,
  },
];

export type MediaKind = 'Recording' | 'Screenshot';
export const MEDIA_KINDS: readonly MediaKind[] = ['Recording', 'Screenshot'];

export interface MediaRow {
  key: string;
  kind: MediaKind;
  vm_id: string;
  captured_utc: string;
  file_extension: string;
  content_type: string;
  size_bytes: number;
  sha256: string;
  /** File name inside the stand-in's media folder. */
  stored_name: string;
  duration_seconds: number | null;
  recording_kind: string | null;
  screenshot_ref: string | null;
  uploaded_utc: string;
  saved_utc: string | null;
  saved_device: string | null;
}

export function insertMedia(db: Db, row: MediaRow): void {
  db.prepare(
    `INSERT INTO media_items (key, kind, vm_id, captured_utc, file_extension, content_type, size_bytes, sha256,
       stored_name, duration_seconds, recording_kind, screenshot_ref, uploaded_utc, saved_utc, saved_device)
     VALUES (@key, @kind, @vm_id, @captured_utc, @file_extension, @content_type, @size_bytes, @sha256,
       @stored_name, @duration_seconds, @recording_kind, @screenshot_ref, @uploaded_utc, @saved_utc, @saved_device)`,
  ).run(row);
}

export function mediaByKey(db: Db, key: string): MediaRow | undefined {
  return db.prepare('SELECT * FROM media_items WHERE key = ?').get(key) as MediaRow | undefined;
}

export function mediaByShotRef(db: Db, ref: string): MediaRow | undefined {
  return db.prepare('SELECT * FROM media_items WHERE screenshot_ref = ?').get(ref) as MediaRow | undefined;
}

/** Position in the pending order: capture time, then key, so pages never skip or repeat an item. */
export interface PendingCursor {
  capturedUtc: string;
  key: string;
}

/** Waiting items of one kind on the given machines, oldest first, after the cursor. */
export function pendingPage(
  db: Db,
  kind: MediaKind,
  vmIds: readonly string[],
  after: PendingCursor | null,
  limit: number,
): MediaRow[] {
  const params: unknown[] = [kind, JSON.stringify(vmIds)];
  let where = 'kind = ? AND saved_utc IS NULL AND vm_id IN (SELECT value FROM json_each(?))';
  if (after) {
    where += ' AND (captured_utc > ? OR (captured_utc = ? AND key > ?))';
    params.push(after.capturedUtc, after.capturedUtc, after.key);
  }
  return db
    .prepare(`SELECT * FROM media_items WHERE ${where} ORDER BY captured_utc, key LIMIT ?`)
    .all(...params, limit) as MediaRow[];
}

export interface PendingTotals {
  recordings: number;
  recordingBytes: number;
  screenshots: number;
  screenshotBytes: number;
  oldestUtc: string | null;
}

export function pendingTotals(db: Db, vmIds: readonly string[] | null): PendingTotals {
  const scope = vmIds === null ? '' : 'AND vm_id IN (SELECT value FROM json_each(?))';
  const params = vmIds === null ? [] : [JSON.stringify(vmIds)];
  const rows = db
    .prepare(
      `SELECT kind, COUNT(*) AS n, COALESCE(SUM(size_bytes), 0) AS bytes, MIN(captured_utc) AS oldest
       FROM media_items WHERE saved_utc IS NULL ${scope} GROUP BY kind`,
    )
    .all(...params) as { kind: MediaKind; n: number; bytes: number; oldest: string }[];
  const of = (kind: MediaKind) => rows.find((r) => r.kind === kind);
  const oldest = rows.map((r) => r.oldest).sort()[0] ?? null;
  return {
    recordings: of('Recording')?.n ?? 0,
    recordingBytes: of('Recording')?.bytes ?? 0,
    screenshots: of('Screenshot')?.n ?? 0,
    screenshotBytes: of('Screenshot')?.bytes ?? 0,
    oldestUtc: oldest,
  };
}

export function storedTotals(db: Db, kind: MediaKind): { count: number; bytes: number } {
  return db
    .prepare(
      'SELECT COUNT(*) AS count, COALESCE(SUM(size_bytes), 0) AS bytes FROM media_items WHERE kind = ?',
    )
    .get(kind) as { count: number; bytes: number };
}

export function allStoredBytes(db: Db): number {
  const media = (
    db.prepare('SELECT COALESCE(SUM(size_bytes), 0) AS b FROM media_items').get() as { b: number }
  ).b;
  const queued = (
    db.prepare('SELECT COALESCE(SUM(size_bytes), 0) AS b FROM storage_deletions').get() as { b: number }
  ).b;
  return media + queued;
}

export function markSaved(db: Db, key: string, device: string, at: Date): void {
  db.prepare('UPDATE media_items SET saved_utc = COALESCE(saved_utc, ?), saved_device = ? WHERE key = ?').run(
    at.toISOString(),
    device,
    key,
  );
}

export function lastSaved(db: Db, vmIds: readonly string[]): { utc: string; device: string } | null {
  const row = db
    .prepare(
      `SELECT saved_utc AS utc, saved_device AS device FROM media_items
       WHERE saved_utc IS NOT NULL AND vm_id IN (SELECT value FROM json_each(?))
       ORDER BY saved_utc DESC LIMIT 1`,
    )
    .get(JSON.stringify(vmIds)) as { utc: string; device: string } | undefined;
  // Cleared and swept items take their receipts with them; the latest one is remembered apart.
  const kept = readState(db, 'lastSaved');
  const remembered = kept ? (JSON.parse(kept) as { utc: string; device: string }) : null;
  if (!row) return remembered;
  if (!remembered) return row;
  return remembered.utc > row.utc ? remembered : row;
}

export function readState(db: Db, name: string): string | null {
  const row = db.prepare('SELECT value FROM media_state WHERE name = ?').get(name) as
    { value: string } | undefined;
  return row?.value ?? null;
}

export function writeState(db: Db, name: string, value: string): void {
  db.prepare(
    'INSERT INTO media_state (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value',
  ).run(name, value);
}

/** Saved items of one kind captured before `beforeUtc`, optionally of one machine. */
export function savedBefore(
  db: Db,
  kind: MediaKind,
  beforeUtc: string,
  vmId: string | null = null,
): MediaRow[] {
  const params: unknown[] = [kind, beforeUtc];
  let where = 'kind = ? AND saved_utc IS NOT NULL AND captured_utc < ?';
  if (vmId !== null) {
    where += ' AND vm_id = ?';
    params.push(vmId);
  }
  return db.prepare(`SELECT * FROM media_items WHERE ${where}`).all(...params) as MediaRow[];
}

export function unsavedUntil(db: Db, vmId: string, kind: MediaKind, untilUtc: string): number {
  return (
    db
      .prepare(
        `SELECT COUNT(*) AS n FROM media_items
         WHERE vm_id = ? AND kind = ? AND saved_utc IS NULL AND captured_utc <= ?`,
      )
      .get(vmId, kind, untilUtc) as { n: number }
  ).n;
}

export function savedUntil(db: Db, vmId: string, kind: MediaKind, untilUtc: string): MediaRow[] {
  return db
    .prepare(
      `SELECT * FROM media_items
       WHERE vm_id = ? AND kind = ? AND saved_utc IS NOT NULL AND captured_utc <= ?`,
    )
    .all(vmId, kind, untilUtc) as MediaRow[];
}

export function deleteMediaRows(db: Db, keys: readonly string[]): void {
  const del = db.prepare('DELETE FROM media_items WHERE key = ?');
  for (const key of keys) del.run(key);
}

export function recordingsOf(db: Db, vmId: string): MediaRow[] {
  return db
    .prepare(
      "SELECT * FROM media_items WHERE vm_id = ? AND kind = 'Recording' ORDER BY captured_utc DESC, key",
    )
    .all(vmId) as MediaRow[];
}
