// Binary downloads through the service client.
//
//   const url = await fetchObjectUrl(`/api/screenshots/${id}/content`, 'Failed to load the image.');
//   ...URL.revokeObjectURL(url) when it is no longer shown (kit's object-URL holder does this).
//   const blob = await fetchBlob('/api/audit-logs/export', 'Export failed.');
//   const bytes = await fetchBytes(servicePath, 'Download failed.');   // path as the service gave it

import { request } from './client';
import { serviceError } from './errors';

async function ok(path: string, fallback: string, init?: RequestInit): Promise<Response> {
  const res = await request(path, init);
  if (!res.ok) throw await serviceError(res, fallback);
  return res;
}

export async function fetchBlob(path: string, fallback: string, init?: RequestInit): Promise<Blob> {
  return (await ok(path, fallback, init)).blob();
}

/** An in-memory object URL; the page that shows it releases it. */
export async function fetchObjectUrl(path: string, fallback: string, init?: RequestInit): Promise<string> {
  return URL.createObjectURL(await fetchBlob(path, fallback, init));
}

export async function fetchBytes(path: string, fallback: string, init?: RequestInit): Promise<ArrayBuffer> {
  return (await ok(path, fallback, init)).arrayBuffer();
}
