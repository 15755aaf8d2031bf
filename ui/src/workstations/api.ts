// Workstation list calls.
//   const records = await loadWorkstations();          // every machine, in service order
//   const rows = records.map(toWorkstationRow);
import { callJson } from '../service/call';
import { collectAllPages } from '../service/pages';
import type { Page } from '../service/pages';
import { buildQuery } from '../service/query';
import type { WorkstationRecord } from './types';

export const WORKSTATION_PAGE_SIZE = 200;

/** One page of the machine list; failures raise `ApiError` so callers can read its `code`. */
export function loadWorkstationPage(page: number, pageSize: number): Promise<Page<WorkstationRecord>> {
  return callJson(
    `/api/vms${buildQuery([
      ['page', page],
      ['pageSize', pageSize],
    ])}`,
    {
      fallback: 'Failed to load virtual machines.',
      errors: 'api',
    },
  );
}

/** Every machine, page after page (200 at a time, or the size the service applies). */
export function loadWorkstations(): Promise<WorkstationRecord[]> {
  return collectAllPages(loadWorkstationPage, WORKSTATION_PAGE_SIZE);
}
