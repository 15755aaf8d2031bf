import { describe, expect, it } from 'vitest';
import { ApiError } from '../service/errors';
import {
  JOB_POLL_START,
  afterJobRead,
  afterJobReadFailure,
  jobLine,
  jobPercent,
  type JobPollState,
} from './jobPoll';
import type { DeletionJob } from './types';

const job = (status: string, processedItems = 50, totalItems = 200, bytesFreed = 0): DeletionJob => ({
  id: 'j',
  status,
  processedItems,
  totalItems,
  bytesFreed,
  scopeLabel: 'all recordings for Zer Ere',
  error: null,
});

type Event = DeletionJob | Error;
const run = (events: Event[]): JobPollState =>
  events.reduce<JobPollState>(
    (s, e) => (e instanceof Error ? afterJobReadFailure(s, e) : afterJobRead(s, e)),
    JOB_POLL_START,
  );
const boom = new ApiError('Service unavailable', 503);

describe('job polling', () => {
  it.each<[string, Event[], string | null]>([
    ['running keeps polling', [job('Running')], null],
    ['completed ends', [job('Running'), job('Completed')], 'finished'],
    ['failed ends', [job('Failed')], 'finished'],
    ['four failed reads keep polling', [boom, boom, boom, boom], null],
    ['five failed reads in a row give up', [boom, boom, boom, boom, boom], 'unreadable'],
    ['a good read resets the count', [boom, boom, boom, boom, job('Running'), boom, boom], null],
    ['a job gone (404) gives up at once', [new ApiError('No such deletion job.', 404)], 'unreadable'],
    ['nothing changes after the end', [job('Completed'), boom, boom, boom, boom, boom], 'finished'],
  ])('%s', (_name, events, end) => {
    expect(run(events).end?.kind ?? null).toBe(end);
  });

  it('reports the unreadable job with the reason', () => {
    const end = run([new ApiError('No such deletion job.', 404)]).end;
    expect(end).toEqual({ kind: 'unreadable', message: expect.stringContaining('No such deletion job.') });
  });

  it.each([
    [null, '· … · queued', 0],
    [job('Running', 50, 200), '· all recordings for Zer Ere · 50 of 200', 25],
    [job('Running', 1, 3, 2048), '· all recordings for Zer Ere · 1 of 3 · 2.0 KB freed', 33],
    [job('Queued', 0, 0), '· all recordings for Zer Ere · 0 of 0', 0],
  ])('banner line and progress %#', (j, line, percent) => {
    expect(jobLine(j)).toBe(line);
    expect(jobPercent(j)).toBe(percent);
  });
});
