// The audit-event list, the activity screenshot read and the activity summary: shared by the logs
// page, the workstation drawer, the Employees page, the own profile, the dashboard and Analytics.
import { fetchBlob } from '../service/binary';
import { callJson } from '../service/call';
import { buildQuery, pathSegment } from '../service/query';
import type { ActivitySummary, ActivitySummaryQuery, AuditList, AuditQuery } from './types';

const positive = (n: number | undefined): number | undefined => (n !== undefined && n > 0 ? n : undefined);

/** "?virtualMachineId=…&…" in the service's order; page and size only when positive. */
export function auditQueryString(query: AuditQuery): string {
  return buildQuery([
    ['virtualMachineId', query.virtualMachineId],
    ['actorId', query.actorId],
    ['eventType', query.eventType],
    ['fromUtc', query.fromUtc],
    ['toUtc', query.toUtc],
    ['search', query.search],
    ['page', positive(query.page)],
    ['pageSize', positive(query.pageSize)],
  ]);
}

export function loadAuditEvents(query: AuditQuery = {}): Promise<AuditList> {
  return callJson<AuditList>(`/api/audit-events${auditQueryString(query)}`, {
    fallback: 'Failed to load audit events.',
  });
}

/** The CSV export as a blob, for the caller to save. */
export function exportAuditEvents(query: AuditQuery = {}): Promise<Blob> {
  return fetchBlob(`/api/audit-events/export${auditQueryString(query)}`, 'Failed to export audit events.');
}

/** The screenshot's path: the reference is one opaque segment, so no "/", ".." or "?" in it can move the read. */
export function activityScreenshotPath(screenshotRef: string): string {
  return `/api/activity/screenshots/${pathSegment(screenshotRef)}`;
}

/** The screenshot's bytes; the caller makes (and releases) an address for them. */
export async function loadActivityScreenshot(screenshotRef: string): Promise<Blob> {
  return fetchBlob(activityScreenshotPath(screenshotRef), 'Failed to load the screenshot.');
}

/** Tracked time by category; the query string only when something is asked for. */
export function loadActivitySummary(query: ActivitySummaryQuery = {}): Promise<ActivitySummary> {
  const search = buildQuery([
    ['vmId', query.vmId],
    ['fromUtc', query.fromUtc],
    ['toUtc', query.toUtc],
    ['topApplications', query.topApplications],
  ]);
  return callJson<ActivitySummary>(`/api/activity/summary${search}`, {
    fallback: 'Failed to load analytics.',
  });
}
