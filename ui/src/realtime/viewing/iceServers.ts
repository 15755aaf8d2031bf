// The ICE server list handed to the peer connection.

import type { TicketIceServer } from './types';

export const FALLBACK_STUN_URL = 'stun:stun.l.google.com:19302';
export const NO_ICE_SERVERS_WARNING =
  '[viewing] The stream ticket carried no ICE servers; falling back to STUN only. Media will not flow if either end is behind symmetric NAT or CGNAT.';

/**
 * Keeps the entries with one URL as text; credentials travel only as a pair. With nothing left, warns
 * (through `warn`) and uses one public STUN server.
 */
export function buildIceServers(
  entries: readonly TicketIceServer[] | null | undefined,
  warn: (text: string) => void = (text) => console.warn(text),
): RTCIceServer[] {
  const servers: RTCIceServer[] = [];
  for (const entry of Array.isArray(entries) ? entries : []) {
    if (!entry || typeof entry.urls !== 'string' || entry.urls === '') continue;
    const server: RTCIceServer = { urls: entry.urls };
    if (typeof entry.username === 'string' && typeof entry.credential === 'string') {
      server.username = entry.username;
      server.credential = entry.credential;
    }
    servers.push(server);
  }
  if (servers.length > 0) return servers;
  warn(NO_ICE_SERVERS_WARNING);
  return [{ urls: FALLBACK_STUN_URL }];
}
