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

/** Where a machine was last found in the list: its page, at the size the service applied. */
export interface ListPlace {
  page: number;
  pageSize: number;
}

/**
 * One machine's record, and where it was found. The service offers no read of a single machine, so the
 * list is read a page at a time until the machine turns up, and the page it was on last time (`place`)
 * is asked first: a window that follows one machine reads one page, not the whole estate. Null when
 * no page holds it.
 */
export async function findWorkstation(
  id: string,
  place: ListPlace | null,
): Promise<{ record: WorkstationRecord; place: ListPlace } | null> {
  const firstPage = place?.page ?? 1;
  const first = await loadWorkstationPage(firstPage, place?.pageSize ?? WORKSTATION_PAGE_SIZE);
  const size =
    first.pageSize && first.pageSize > 0 ? first.pageSize : (place?.pageSize ?? WORKSTATION_PAGE_SIZE);
  const found = (items: readonly WorkstationRecord[], page: number) => {
    const record = items.find((r) => r.id === id);
    return record ? { record, place: { page, pageSize: size } } : null;
  };
  const hit = found(first.items, firstPage);
  if (hit) return hit;
  const pages = Math.ceil((first.totalCount || 0) / size);
  for (let page = 1; page <= pages; page++) {
    if (page === firstPage) continue;
    const { items } = await loadWorkstationPage(page, size);
    const there = found(items, page);
    if (there) return there;
    if (items.length === 0) break;
  }
  return null;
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
