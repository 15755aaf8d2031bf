// How a machine or department grant reads in the access list.
import type { VmAccessPermission } from './types';

/** The machine's name (the first 8 characters of its id when it is not in the list), or the department. */
export function grantLabel(
  grant: VmAccessPermission,
  machines: readonly { id: string; name: string }[],
): string {
  if (grant.virtualMachineId === null) return `Department: ${grant.department ?? ''}`;
  const machine = machines.find((m) => m.id === grant.virtualMachineId);
  return machine ? machine.name : grant.virtualMachineId.slice(0, 8);
}

/** "View · Export logs", "View", "Export logs". */
export function grantFlagsText(grant: VmAccessPermission): string {
  return [grant.canView ? 'View' : null, grant.canExportLogs ? 'Export logs' : null]
    .filter(Boolean)
    .join(' · ');
}
