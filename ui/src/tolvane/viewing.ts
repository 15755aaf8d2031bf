// The viewing scope of the catalog pages: everyone, or one machine of the frame's rows.
import { machineOptionLabel } from '../scopes/levels';
import type { WorkstationRow } from '../workstations/types';
import type { RuleScope } from './types';

/** The scope a rule is set at for the viewed machine ('' for the organisation). */
export function viewedScope(vmId: string, rows: readonly WorkstationRow[]): RuleScope {
  if (!vmId) return { scopeLevel: 0 };
  const row = rows.find((r) => r.id === vmId);
  return { scopeLevel: 6, scopeSubjectId: vmId, scopeLabel: row ? machineOptionLabel(row) : 'Machine' };
}

/** The viewed machine's employee, or null for everyone. */
export function viewedEmployee(vmId: string, rows: readonly WorkstationRow[]): string | null {
  if (!vmId) return null;
  return rows.find((r) => r.id === vmId)?.employee ?? null;
}
