// Calls behind the frame's attention polls and its once-per-sign-in loads.

import { callJson } from '../service/call';
import type {
  LockedWorkstation,
  MaintenanceWorkstation,
  PendingInstall,
  SecurityPosture,
} from './frameTypes';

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

export function loadMaintenanceWorkstations(): Promise<MaintenanceWorkstation[]> {
  return callJson<MaintenanceWorkstation[]>('/api/monitoring-policies/maintenance', {
    fallback: 'Failed to load maintenance-mode machines.',
  });
}

export function loadPendingInstalls(): Promise<PendingInstall[]> {
  return callJson<PendingInstall[]>('/api/install-requests/pending', {
    fallback: 'Could not load the installs waiting for approval.',
  });
}

export function loadSecurityPosture(): Promise<SecurityPosture> {
  return callJson<SecurityPosture>('/api/security/posture', {
    fallback: 'Failed to load the security posture.',
  });
}

/** Whether the Tolvane module is on; any failure counts as off. */
export async function loadTolvaneEnabled(): Promise<boolean> {
  try {
    const status = await callJson<{ enabled?: unknown }>('/api/tolvane/status', { fallback: '' });
    return status.enabled === true;
  } catch {
    return false;
  }
}
