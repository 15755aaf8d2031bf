// Calls of the audit trail and the activity samples. The audit list and the screenshot read are
// shared: the workstation drawer, the Employees page and the own profile use them too.
import { callJson } from '../service/call';
import { fetchBlob, fetchObjectUrl } from '../service/binary';
import { buildQuery } from '../service/query';
import type { AdministratorRecord } from '../service/types';
import type { ActivityList, ActivityQuery, AuditList, AuditQuery } from './types';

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

export function activityQueryString(query: ActivityQuery): string {
  return buildQuery([
    ['vmId', query.vmId],
    ['category', query.category],
    ['fromUtc', query.fromUtc],
    ['toUtc', query.toUtc],
    ['page', query.page ?? 1],
    ['pageSize', query.pageSize],
  ]);
}

export function loadActivity(query: ActivityQuery): Promise<ActivityList> {
  return callJson<ActivityList>(`/api/activity${activityQueryString(query)}`, {
    fallback: 'Failed to load activity.',
  });
}

/** An in-memory object URL of the screenshot; the caller releases it. */
export function loadActivityScreenshot(screenshotRef: string): Promise<string> {
  return fetchObjectUrl(`/api/activity/screenshots/${screenshotRef}`, 'Failed to load the screenshot.');
}

export function loadAdministrators(): Promise<AdministratorRecord[]> {
  return callJson<AdministratorRecord[]>('/api/administrators', {
    fallback: 'Failed to load administrators.',
  });
}
