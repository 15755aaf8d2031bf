// The frame's workstation loader: every machine, as rows.
import { loadWorkstations } from './api';
import { toWorkstationRow } from './rows';
import type { WorkstationRow } from './types';

export async function loadWorkstationRows(
  onProgress?: (loaded: number, total: number) => void,
): Promise<WorkstationRow[]> {
  return (await loadWorkstations(onProgress)).map(toWorkstationRow);
}
