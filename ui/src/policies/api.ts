// Calls of the monitoring policies.
import type { MaintenanceWorkstation } from '../frame/types';
import { callJson } from '../service/call';

export function loadMaintenanceWorkstations(): Promise<MaintenanceWorkstation[]> {
  return callJson<MaintenanceWorkstation[]>('/api/monitoring-policies/maintenance', {
    fallback: 'Failed to load maintenance-mode machines.',
  });
}
