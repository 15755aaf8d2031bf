// The frame's workstation loader: every machine, as rows.
import { loadWorkstations } from './api';
import { toWorkstationRow } from './rows';
import type { WorkstationRow } from './types';

export async function loadWorkstationRows(): Promise<WorkstationRow[]> {
  return (await loadWorkstations()).map(toWorkstationRow);
}
