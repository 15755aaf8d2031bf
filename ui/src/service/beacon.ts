// A POST that must reach the service while the window closes (the viewing-session stop).
//
//   window.addEventListener('pagehide', () => sendUnloadSafe(`/api/sessions/${id}/stop`, { reason }));
//
// Sent directly with keep-alive: no client header, no cookies, nothing retried, and the
// outcome ignored because nobody is left to see it.

import { serviceUrl } from './constants';
import { getAccessToken } from './token';

export function sendUnloadSafe(path: string, body: unknown): void {
  const headers: Record<string, string> = { 'Content-Type': 'application/json' };
  const token = getAccessToken();
  if (token) headers.Authorization = `Bearer ${token}`;
  try {
    void fetch(serviceUrl(path), {
      method: 'POST',
      keepalive: true,
      credentials: 'omit',
      headers,
      body: JSON.stringify(body ?? {}),
    }).catch(() => undefined);
  } catch {
    // A synchronous failure (keep-alive quota) is as ignorable as a rejected send.
  }
}
