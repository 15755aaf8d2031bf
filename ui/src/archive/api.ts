import { callJson } from '../service/call';
import { fetchBlob } from '../service/binary';
import type { ClearMachineResult, MediaKind, PendingPage, Receipt, ReceiptAnswer, SaveStatus } from './types';

export function listPendingMedia(
  kind: MediaKind,
  limit: number,
  cursor: string | null,
): Promise<PendingPage> {
  const query = new URLSearchParams({ kind, limit: String(limit) });
  if (cursor) query.set('cursor', cursor);
  return callJson(`/api/media-archive/pending?${query}`, {
    fallback: 'Could not list the recordings and screenshots waiting to be saved.',
  });
}

/** The file as a Blob: the host takes a Blob body several times faster than an ArrayBuffer. */
export function downloadMedia(downloadPath: string): Promise<Blob> {
  return fetchBlob(downloadPath, 'Could not download a file to save.');
}

export function sendReceipts(deviceName: string, items: readonly Receipt[]): Promise<ReceiptAnswer> {
  return callJson('/api/media-archive/receipts', {
    method: 'POST',
    body: { deviceName, items },
    fallback: 'Could not record the saved files.',
  });
}

export function loadSaveStatus(): Promise<SaveStatus> {
  return callJson('/api/media-archive/status', { fallback: 'Could not load the save status.' });
}

export function clearMachineMedia(vmId: string, asOfUtc: string): Promise<ClearMachineResult> {
  return callJson(`/api/vms/${encodeURIComponent(vmId)}/media/clear`, {
    method: 'POST',
    body: { asOfUtc },
    fallback: 'Could not clear the saved recordings and screenshots.',
  });
}
