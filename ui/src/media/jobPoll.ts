// The deletion job banner's reading rules: read at once and every 2 s until the job ends. A job that
// cannot be read (gone after a service restart, or failing reads in a row) would otherwise be polled for
// ever, so the banner gives up on a 404 or after five failed reads in a row.
import { byteSizeText as byteSize } from '../kit/formats';
import { ApiError } from '../service/errors';
import type { DeletionJob } from './types';

export const JOB_POLL_MS = 2000;
export const JOB_READ_ATTEMPTS = 5;

export interface JobPollState {
  job: DeletionJob | null;
  /** Failed reads in a row. */
  failures: number;
  /** Set once: the job ended, or the banner gave up reading it. */
  end: { kind: 'finished'; job: DeletionJob } | { kind: 'unreadable'; message: string } | null;
}

export const JOB_POLL_START: JobPollState = { job: null, failures: 0, end: null };

export function isJobFinished(job: DeletionJob): boolean {
  return job.status === 'Completed' || job.status === 'Failed';
}

export function afterJobRead(state: JobPollState, job: DeletionJob): JobPollState {
  if (state.end) return state;
  return { job, failures: 0, end: isJobFinished(job) ? { kind: 'finished', job } : null };
}

export function afterJobReadFailure(state: JobPollState, error: unknown): JobPollState {
  if (state.end) return state;
  const failures = state.failures + 1;
  const gone = error instanceof ApiError && error.status === 404;
  if (!gone && failures < JOB_READ_ATTEMPTS) return { ...state, failures };
  const reason = error instanceof Error && error.message ? error.message : 'Failed to read the deletion job.';
  return {
    ...state,
    failures,
    end: {
      kind: 'unreadable',
      message: `The background deletion's progress could not be read: ${reason} Refresh to see what was deleted.`,
    },
  };
}

/** The banner's line: "· scope · 3 of 250 · 1.2 MB freed", with placeholders before the first read. */
export function jobLine(job: DeletionJob | null): string {
  if (!job) return '· … · queued';
  let text = `· ${job.scopeLabel} · ${job.processedItems.toLocaleString()} of ${job.totalItems.toLocaleString()}`;
  if (job.bytesFreed > 0) text += ` · ${byteSize(job.bytesFreed)} freed`;
  return text;
}

/** Rounded percent done; 0 when the total is 0. */
export function jobPercent(job: DeletionJob | null): number {
  if (!job || job.totalItems <= 0) return 0;
  return Math.min(100, Math.round((job.processedItems / job.totalItems) * 100));
}
