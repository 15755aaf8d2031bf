// The frame's workstation loader: every machine, as rows.
import { loadWorkstations } from '../workstations/api';
import { toWorkstationRow } from '../workstations/rows';
import type { WorkstationRow } from './frameTypes';

export async function loadWorkstationRows(): Promise<WorkstationRow[]> {
  return (await loadWorkstations()).map(toWorkstationRow);
}
