import { activityScreenshotPath } from '../audit/api';
import { callJson, callVoid } from '../service/call';
import { fetchBlob } from '../service/binary';
import { request } from '../service/client';
import { apiError } from '../service/errors';
import { buildQuery, pathSegment } from '../service/query';
import type {
  BulkDeleteRequest,
  DayCount,
  DeletionJob,
  DeletionOutcome,
  DeletionPreview,
  DeletionSelection,
  MediaPage,
  Recording,
  Screenshot,
} from './types';

export const MEDIA_PAGE_SIZE = 100;
export const SELECTION_CHANGED_TEXT = 'The selection changed. Review it and confirm again.';

export function loadRecordingsPage(vmId: string, page: number): Promise<MediaPage<Recording>> {
  return callJson(
    `/api/vms/${pathSegment(vmId)}/recordings/page${buildQuery({ page, pageSize: MEDIA_PAGE_SIZE })}`,
    { fallback: 'Failed to load recordings.' },
  );
}

export function loadRecordingContent(id: string): Promise<Blob> {
  return fetchBlob(`/api/recordings/${pathSegment(id)}/content`, 'Failed to load the recording.');
}

export function deleteRecording(id: string): Promise<void> {
  return callVoid(`/api/recordings/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete the recording.',
  });
}

export type MediaKindPath = 'recordings' | 'screenshots';

export function previewDeletion(kind: MediaKindPath, selection: DeletionSelection): Promise<DeletionPreview> {
  return callJson(`/api/${kind}/delete-preview`, {
    method: 'POST',
    body: selection,
    fallback: 'Failed to count what would be deleted.',
    errors: 'api',
  });
}

/** A 409 is the outcome "SelectionChanged", not an error. */
export async function bulkDelete(kind: MediaKindPath, body: BulkDeleteRequest): Promise<DeletionOutcome> {
  const res = await request(`/api/${kind}/bulk-delete`, { method: 'POST', body: JSON.stringify(body) });
  if (res.status === 409) {
    const answer = (await res.json().catch(() => ({}))) as { count?: unknown; message?: unknown };
    return {
      outcome: 'SelectionChanged',
      count: typeof answer.count === 'number' ? answer.count : 0,
      message: typeof answer.message === 'string' && answer.message ? answer.message : SELECTION_CHANGED_TEXT,
    };
  }
  if (!res.ok) throw await apiError(res, 'The deletion did not complete.');
  return (await res.json()) as DeletionOutcome;
}

export function loadDeletionJob(jobId: string): Promise<DeletionJob> {
  return callJson(`/api/data-retention/jobs/${pathSegment(jobId)}`, {
    fallback: 'Failed to read the deletion job.',
    errors: 'api',
  });
}

export interface ScreenshotRange {
  fromUtc: string;
  toUtc: string;
}

export function loadScreenshotsPage(
  vmId: string,
  page: number,
  range: ScreenshotRange | null,
): Promise<MediaPage<Screenshot>> {
  return callJson(
    `/api/vms/${pathSegment(vmId)}/screenshots/page${buildQuery({ page, pageSize: MEDIA_PAGE_SIZE, ...range })}`,
    { fallback: 'Failed to load screenshots.', errors: 'api' },
  );
}

export function loadScreenshotDays(vmId: string, utcOffsetMinutes: number): Promise<DayCount[]> {
  return callJson(`/api/vms/${pathSegment(vmId)}/screenshots/days${buildQuery({ utcOffsetMinutes })}`, {
    fallback: 'Failed to load screenshot days.',
    errors: 'api',
  });
}

export function deleteScreenshot(vmId: string, id: string): Promise<void> {
  return callVoid(`/api/vms/${pathSegment(vmId)}/screenshots/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete the screenshot.',
    errors: 'api',
  });
}

/** A screenshot's image, by its reference; stopped with the signal. */
export function loadScreenshotImage(screenshotRef: string, signal?: AbortSignal): Promise<Blob> {
  return fetchBlob(activityScreenshotPath(screenshotRef), 'Failed to load the screenshot.', { signal });
}
