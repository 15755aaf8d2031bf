// Workstation calls: the list, registration, deletion and the installs waiting for approval.
//   const records = await loadWorkstations();          // every machine, in service order
//   const rows = records.map(toWorkstationRow);
import { callJson, callVoid } from '../service/call';
import { collectAllPages } from '../service/pages';
import type { Page } from '../service/pages';
import { buildQuery, pathSegment } from '../service/query';
import type { PendingInstall, PresenceRecord, RegistrationRequest, WorkstationRecord } from './types';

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

/** Pages of the list asked at the same time once its size is known: quick for a large estate, light on the service. */
export const WORKSTATION_PAGE_CONCURRENCY = 4;

/** Every machine, in service order (200 at a time, or the size the service applies). */
export function loadWorkstations(
  onProgress?: (loaded: number, total: number) => void,
  onRecords?: (records: readonly WorkstationRecord[]) => void,
): Promise<WorkstationRecord[]> {
  return collectAllPages(loadWorkstationPage, WORKSTATION_PAGE_SIZE, {
    concurrency: WORKSTATION_PAGE_CONCURRENCY,
    onProgress,
    onRows: onRecords,
  });
}

export function registerVirtualMachine(body: RegistrationRequest): Promise<unknown> {
  return callJson<unknown>('/api/vms', {
    method: 'POST',
    body,
    fallback: 'Failed to register virtual machine.',
  });
}

/** Used by the Virtual Machines page and the workstation drawer's Danger Zone. */
export function deleteVirtualMachine(id: string): Promise<void> {
  return callVoid(`/api/vms/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete the machine.',
  });
}

export function loadPendingInstalls(): Promise<PendingInstall[]> {
  return callJson<PendingInstall[]>('/api/install-requests/pending', {
    fallback: 'Could not load the installs waiting for approval.',
  });
}

/** Read by the live tiles and the workstation drawer every 5 seconds. */
export function loadVmPresence(id: string): Promise<PresenceRecord> {
  return callJson<PresenceRecord>(`/api/vms/${pathSegment(id)}/presence`, {
    fallback: 'Failed to load VM presence.',
  });
}
