// The frame's workstation loader: every machine, as rows.
import { loadWorkstations } from './api';
import { toWorkstationRow } from './rows';
import type { WorkstationRow } from './types';

/** `onRows` gets the rows that continue the list, in list order, as their pages come in. */
export async function loadWorkstationRows(
  onProgress?: (loaded: number, total: number) => void,
  onRows?: (rows: readonly WorkstationRow[]) => void,
): Promise<WorkstationRow[]> {
  if (!onRows) return (await loadWorkstations(onProgress)).map(toWorkstationRow);
  // Each record is turned into a row once, as it arrives.
  const rows: WorkstationRow[] = [];
  await loadWorkstations(onProgress, (records) => {
    const start = rows.length;
    for (const record of records) rows.push(toWorkstationRow(record));
    onRows(rows.slice(start));
  });
  return rows;
}
