// Calls of the security area: violations and posture (read by the frame's polls too), the activity
// samples and the administrator names. The audit list and the screenshot read are shared, in audit/.
import { callJson } from '../service/call';
import { buildQuery } from '../service/query';
import type { LockedWorkstation, SecurityPosture } from '../frame/types';
import type { AdministratorRecord } from '../session/types';
import type { ActivityList, ActivityQuery } from './types';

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

interface ViolationEntry {
  virtualMachineId: string;
  employeeName?: string | null;
  lockoutInEffect?: boolean;
}

/** Outstanding violations that hold a lockout notice on the employee's screen now. */
export async function loadLockedWorkstations(): Promise<LockedWorkstation[]> {
  const violations = await callJson<ViolationEntry[]>('/api/security-violations?cleared=false', {
    fallback: 'Failed to load security violations.',
  });
  return violations
    .filter((violation) => violation.lockoutInEffect === true)
    .map((violation) => ({
      virtualMachineId: violation.virtualMachineId,
      employeeName: violation.employeeName ?? '',
    }));
}

export function loadSecurityPosture(): Promise<SecurityPosture> {
  return callJson<SecurityPosture>('/api/security/posture', {
    fallback: 'Failed to load the security posture.',
  });
}
