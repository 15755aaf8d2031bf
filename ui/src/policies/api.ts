// Calls of the monitoring policies. The global read is shared (monitoring/api.ts): the capability
// disclosure reads it too.
import type { MaintenanceWorkstation } from '../frame/types';
import type { MonitoringPolicy, PolicyToggles } from '../monitoring/types';
import { callJson } from '../service/call';
import { pathSegment } from '../service/query';

export function loadMaintenanceWorkstations(): Promise<MaintenanceWorkstation[]> {
  return callJson<MaintenanceWorkstation[]>('/api/monitoring-policies/maintenance', {
    fallback: 'Failed to load maintenance-mode machines.',
  });
}

/** The body is the switches themselves; the service takes no version for the global policy. */
export function saveGlobalPolicy(toggles: PolicyToggles): Promise<MonitoringPolicy> {
  return callJson<MonitoringPolicy>('/api/monitoring-policies/global', {
    method: 'PUT',
    body: toggles,
    fallback: 'Failed to update monitoring policy.',
  });
}

export function loadEffectivePolicy(vmId: string): Promise<MonitoringPolicy> {
  return callJson<MonitoringPolicy>(`/api/monitoring-policies/vm/${pathSegment(vmId)}/effective`, {
    fallback: "Failed to load this VM's policy.",
  });
}

/**
 * Saves a machine's own policy (creating it when the machine follows the global one). `version` is the
 * version of the record last read for this machine (the global record while it has none of its own); a
 * stale one answers 409, raised as `ApiError` so the editor can offer a reload.
 */
export function saveMachinePolicy(
  vmId: string,
  toggles: PolicyToggles,
  version: number,
): Promise<MonitoringPolicy> {
  return callJson<MonitoringPolicy>(`/api/monitoring-policies/vm/${pathSegment(vmId)}`, {
    method: 'PUT',
    body: { ...toggles, version },
    fallback: "Failed to update this VM's policy.",
    errors: 'api',
  });
}
