// Background deletion jobs: a large bulk deletion removes its items in small batches, so the service
// stays responsive and the console can show progress. Jobs left unfinished by a restart resume.

import { randomUUID } from 'node:crypto';
import type { AppContext } from '../context.ts';
import type { DeletionJob } from '@console/media/types.ts';
import { recordAudit } from '../audit/store.ts';
import { removeMedia } from './retention.ts';
import {
  finishJob,
  insertJob,
  jobById,
  mediaByKeys,
  recordJobProgress,
  unfinishedJobs,
  type JobRow,
} from './browse-store.ts';
import type { MediaKind, MediaRow } from './store.ts';

/** Above this many items a bulk deletion runs as a job. */
export const JOB_THRESHOLD = 200;
const BATCH = 10;
const BATCH_PAUSE_MS = 150;

export const BULK_EVENT: Record<MediaKind, string> = {
  Recording: 'RecordingsBulkDeleted',
  Screenshot: 'ScreenshotsBulkDeleted',
};

export function jobRecord(row: JobRow): DeletionJob {
  return {
    id: row.id,
    status: row.status,
    processedItems: row.processed_items,
    totalItems: row.total_items,
    bytesFreed: row.bytes_freed,
    scopeLabel: row.scope_label,
    error: row.error,
  };
}

const running = new WeakMap<object, Set<string>>();

function runJob(ctx: AppContext, id: string): void {
  let mine = running.get(ctx.db);
  if (!mine) running.set(ctx.db, (mine = new Set()));
  if (mine.has(id)) return;
  mine.add(id);
  const job = jobById(ctx.db, id);
  if (!job) return;
  const keys = JSON.parse(job.keys_json) as string[];
  let at = job.processed_items;

  const step = (): void => {
    if (!ctx.db.open) return; // the stand-in closed; an unfinished job resumes with the next start
    try {
      const batch = keys.slice(at, at + BATCH);
      // Items gone meanwhile (a single delete, the cleanup) count as processed, with no bytes.
      const rows: MediaRow[] = mediaByKeys(ctx.db, batch);
      const bytes = removeMedia(ctx, rows);
      recordJobProgress(ctx.db, id, batch.length, bytes);
      at += batch.length;
      if (at < keys.length) {
        setTimeout(step, BATCH_PAUSE_MS).unref();
        return;
      }
      const done = jobById(ctx.db, id)!;
      const now = ctx.sim.clock.now();
      finishJob(ctx.db, id, 'Completed', null, now.toISOString());
      const metadata = {
        jobId: id,
        scope: done.scope_label,
        count: done.processed_items,
        bytes: done.bytes_freed,
      };
      recordAudit(ctx.db, {
        eventType: BULK_EVENT[done.kind],
        actorId: done.actor_id,
        vmId: done.vm_id,
        metadata,
        at: now,
      });
      recordAudit(ctx.db, {
        eventType: 'DataDeletionJobCompleted',
        actorId: done.actor_id,
        vmId: done.vm_id,
        metadata,
        at: now,
      });
      mine.delete(id);
    } catch (e) {
      mine.delete(id);
      if (!ctx.db.open) return;
      const now = ctx.sim.clock.now();
      const error = e instanceof Error ? e.message : String(e);
      finishJob(ctx.db, id, 'Failed', error, now.toISOString());
      recordAudit(ctx.db, {
        eventType: 'DataDeletionJobFailed',
        actorId: job.actor_id,
        vmId: job.vm_id,
        result: 'Failed',
        metadata: { jobId: id, scope: job.scope_label, processed: at, error },
        at: now,
      });
    }
  };
  setTimeout(step, BATCH_PAUSE_MS).unref();
}

export function queueJob(
  ctx: AppContext,
  input: { kind: MediaKind; vmId: string; actorId: string; scope: string; rows: readonly MediaRow[] },
): string {
  const id = randomUUID();
  const now = ctx.sim.clock.now();
  insertJob(ctx.db, {
    id,
    kind: input.kind,
    vm_id: input.vmId,
    actor_id: input.actorId,
    scope_label: input.scope,
    created_utc: now.toISOString(),
    keys: input.rows.map((r) => r.key),
  });
  recordAudit(ctx.db, {
    eventType: 'DataDeletionJobQueued',
    actorId: input.actorId,
    vmId: input.vmId,
    metadata: { jobId: id, scope: input.scope, count: input.rows.length },
    at: now,
  });
  runJob(ctx, id);
  return id;
}

export function resumeJobs(ctx: AppContext): void {
  for (const job of unfinishedJobs(ctx.db)) runJob(ctx, job.id);
}
