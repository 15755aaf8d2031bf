// Retention: how long saved media stay on the server, and the sweep that removes them.

import type { AppContext } from '../context.ts';
import type { Db } from '../db/database.ts';
import { recordAudit } from '../audit/store.ts';
import { deleteStored } from './files.ts';
import {
  deleteMediaRows,
  readState,
  savedBefore,
  storedTotals,
  writeState,
  type MediaKind,
  type MediaRow,
} from './store.ts';

export type RetentionKind = 'recordings' | 'screenshots';
export const RETENTION_KINDS: readonly RetentionKind[] = ['recordings', 'screenshots'];

export const MEDIA_KIND_OF: Record<RetentionKind, MediaKind> = {
  recordings: 'Recording',
  screenshots: 'Screenshot',
};
const SWEPT_EVENT: Record<RetentionKind, string> = {
  recordings: 'RecordingRetentionSwept',
  screenshots: 'ScreenshotRetentionSwept',
};

/** The service's own policy until an administrator saves one: saved files leave a day after capture. */
export const DEFAULT_POLICY = { enabled: true, hours: 24 };
export const SWEEP_INTERVAL_MINUTES = 60;
export const MIN_HOURS = 1;
export const MAX_HOURS = 87_600;
/** A stored file whose removal failed this often is given up (and the give-up is audited). */
const DELETION_ATTEMPTS = 5;

export interface Policy {
  enabled: boolean;
  hours: number;
  isDefault: boolean;
  updatedUtc: string | null;
}

export function policyOf(db: Db, kind: RetentionKind): Policy {
  const row = db.prepare('SELECT * FROM retention_policies WHERE kind = ?').get(kind) as
    { enabled: number; hours: number; is_default: number; updated_utc: string | null } | undefined;
  if (!row) return { ...DEFAULT_POLICY, isDefault: true, updatedUtc: null };
  return {
    enabled: row.enabled === 1,
    hours: row.hours,
    isDefault: row.is_default === 1,
    updatedUtc: row.updated_utc,
  };
}

export function savePolicy(db: Db, kind: RetentionKind, enabled: boolean, hours: number, at: Date): Policy {
  db.prepare(
    `INSERT INTO retention_policies (kind, enabled, hours, is_default, updated_utc) VALUES (?, ?, ?, 0, ?)
     ON CONFLICT (kind) DO UPDATE SET enabled = excluded.enabled, hours = excluded.hours, is_default = 0,
       updated_utc = excluded.updated_utc`,
  ).run(kind, enabled ? 1 : 0, hours, at.toISOString());
  return policyOf(db, kind);
}

function cutoff(now: Date, hours: number): string {
  return new Date(now.getTime() - hours * 3_600_000).toISOString();
}

/** What a policy would let the next sweep remove: saved items older than its period. */
export function impactOf(
  db: Db,
  kind: RetentionKind,
  hours: number,
  now: Date,
): { eligibleCount: number; eligibleBytes: number; bytesEstimated: boolean } {
  const rows = savedBefore(db, MEDIA_KIND_OF[kind], cutoff(now, hours));
  return {
    eligibleCount: rows.length,
    eligibleBytes: rows.reduce((s, r) => s + r.size_bytes, 0),
    bytesEstimated: false,
  };
}

interface Run {
  utc: string;
  removed: number;
  bytes: number;
}

function lastRun(db: Db, kind: RetentionKind): Run | null {
  return (
    (db.prepare('SELECT utc, removed, bytes FROM retention_runs WHERE kind = ?').get(kind) as
      Run | undefined) ?? null
  );
}

export function overview(db: Db): object {
  const deletions = db
    .prepare(
      'SELECT COUNT(*) AS n, COALESCE(SUM(size_bytes), 0) AS bytes, COALESCE(SUM(attempts > 0), 0) AS failing FROM storage_deletions',
    )
    .get() as { n: number; bytes: number; failing: number };
  return {
    recordings: policyOf(db, 'recordings'),
    screenshots: policyOf(db, 'screenshots'),
    recordingStorage: storedTotals(db, 'Recording'),
    screenshotStorage: storedTotals(db, 'Screenshot'),
    lastRecordingsRun: lastRun(db, 'recordings'),
    lastScreenshotsRun: lastRun(db, 'screenshots'),
    sweepIntervalMinutes: SWEEP_INTERVAL_MINUTES,
    pendingStorageDeletions: deletions.n,
    pendingStorageBytes: deletions.bytes,
    failingStorageDeletions: deletions.failing,
  };
}

/**
 * Removes the records, then their files; a file that cannot be removed now waits in the deletion queue
 * and is retried by the next sweeps.
 */
export function removeMedia(ctx: AppContext, rows: readonly MediaRow[]): number {
  ctx.db.transaction(() =>
    deleteMediaRows(
      ctx.db,
      rows.map((r) => r.key),
    ),
  )();
  let bytes = 0;
  for (const row of rows) {
    bytes += row.size_bytes;
    try {
      deleteStored(ctx, row.stored_name);
    } catch (e) {
      ctx.db
        .prepare(
          `INSERT INTO storage_deletions (stored_name, size_bytes, attempts, last_error) VALUES (?, ?, 1, ?)
           ON CONFLICT (stored_name) DO NOTHING`,
        )
        .run(row.stored_name, row.size_bytes, String(e));
    }
  }
  return bytes;
}

function retryDeletions(ctx: AppContext, now: Date): void {
  const queued = ctx.db.prepare('SELECT * FROM storage_deletions').all() as {
    stored_name: string;
    attempts: number;
  }[];
  for (const q of queued) {
    try {
      deleteStored(ctx, q.stored_name);
      ctx.db.prepare('DELETE FROM storage_deletions WHERE stored_name = ?').run(q.stored_name);
    } catch (e) {
      if (q.attempts + 1 >= DELETION_ATTEMPTS) {
        ctx.db.prepare('DELETE FROM storage_deletions WHERE stored_name = ?').run(q.stored_name);
        recordAudit(ctx.db, {
          eventType: 'StorageDeletionRetriesExhausted',
          result: 'Failed',
          metadata: { storedName: q.stored_name, error: String(e) },
          at: now,
        });
      } else {
        ctx.db
          .prepare(
            'UPDATE storage_deletions SET attempts = attempts + 1, last_error = ? WHERE stored_name = ?',
          )
          .run(String(e), q.stored_name);
      }
    }
  }
}

/** One cleanup: per enabled kind, the saved items older than its period leave, with an audit event. */
export function sweep(ctx: AppContext, now: Date): Record<RetentionKind, { removed: number; bytes: number }> {
  retryDeletions(ctx, now);
  const result = {} as Record<RetentionKind, { removed: number; bytes: number }>;
  for (const kind of RETENTION_KINDS) {
    const policy = policyOf(ctx.db, kind);
    if (!policy.enabled) {
      result[kind] = { removed: 0, bytes: 0 };
      continue;
    }
    const rows = savedBefore(ctx.db, MEDIA_KIND_OF[kind], cutoff(now, policy.hours));
    const bytes = removeMedia(ctx, rows);
    ctx.db
      .prepare(
        `INSERT INTO retention_runs (kind, utc, removed, bytes) VALUES (?, ?, ?, ?)
         ON CONFLICT (kind) DO UPDATE SET utc = excluded.utc, removed = excluded.removed, bytes = excluded.bytes`,
      )
      .run(kind, now.toISOString(), rows.length, bytes);
    if (rows.length > 0) {
      recordAudit(ctx.db, {
        eventType: SWEPT_EVENT[kind],
        metadata: { removed: rows.length, bytes, retentionHours: policy.hours },
        at: now,
      });
    }
    result[kind] = { removed: rows.length, bytes };
  }
  writeState(ctx.db, 'lastSweepUtc', now.toISOString());
  return result;
}

/** Runs a sweep when the interval has passed on the service's clock since the last one. */
export function sweepIfDue(ctx: AppContext, now: Date): boolean {
  const last = readState(ctx.db, 'lastSweepUtc');
  if (last === null) {
    // The first tick only starts the interval, so a fresh stand-in does not sweep at once.
    writeState(ctx.db, 'lastSweepUtc', now.toISOString());
    return false;
  }
  if (now.getTime() - Date.parse(last) < SWEEP_INTERVAL_MINUTES * 60_000) return false;
  sweep(ctx, now);
  return true;
}
