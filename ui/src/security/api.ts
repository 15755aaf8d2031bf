// Calls of the security area: violations and posture (read by the frame's polls too), the activity
// samples and the administrator names. The audit list and the screenshot read are shared, in audit/.
import { callJson, callVoid } from '../service/call';
import { buildQuery, pathSegment } from '../service/query';
import type { LockedWorkstation } from '../frame/types';
import type { AdministratorRecord } from '../session/types';
import type { ActivityList, ActivityQuery, SecurityPostureReport, SecurityViolation } from './types';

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

export function loadAdministrators(): Promise<AdministratorRecord[]> {
  return callJson<AdministratorRecord[]>('/api/administrators', {
    fallback: 'Failed to load administrators.',
  });
}

/** Outstanding violations only, or every one with `includeCleared`; optionally for one machine. */
export function loadSecurityViolations(
  options: { includeCleared?: boolean; vmId?: string } = {},
): Promise<SecurityViolation[]> {
  const query = buildQuery([
    ['vmId', options.vmId],
    ['cleared', options.includeCleared ? undefined : 'false'],
  ]);
  return callJson<SecurityViolation[]>(`/api/security-violations${query}`, {
    fallback: 'Failed to load security violations.',
  });
}

export function clearSecurityViolation(id: string): Promise<void> {
  return callVoid(`/api/security-violations/${pathSegment(id)}/clear`, {
    method: 'POST',
    fallback: 'Failed to clear the violation.',
  });
}

export function setLockTimer(id: string, minutes: number): Promise<void> {
  return callVoid(`/api/security-violations/${pathSegment(id)}/lock-timer`, {
    method: 'POST',
    body: { minutes },
    fallback: 'Failed to set the auto-release timer.',
  });
}

/**
 * Machines showing a lockout notice now, once each: two locking violations on one machine are still
 * one locked machine.
 */
export async function loadLockedWorkstations(): Promise<LockedWorkstation[]> {
  const violations = await loadSecurityViolations();
  const byMachine = new Map<string, LockedWorkstation>();
  for (const v of violations) {
    if (v.lockoutInEffect !== true || byMachine.has(v.virtualMachineId)) continue;
    byMachine.set(v.virtualMachineId, {
      virtualMachineId: v.virtualMachineId,
      employeeName: v.employeeName ?? '',
    });
  }
  return [...byMachine.values()];
}

export function loadSecurityPosture(): Promise<SecurityPostureReport> {
  return callJson<SecurityPostureReport>('/api/security/posture', {
    fallback: 'Failed to load the security posture.',
  });
}
