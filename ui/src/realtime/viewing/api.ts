// Calls that create, tune, annotate and end a viewing session.

import { callJson, callVoid } from '../../service/call';
import { raise } from '../../service/caller';
import { request } from '../../service/client';
import { sendUnloadSafe } from '../../service/beacon';
import type { AppliedQuality, QualityPreset, SessionEventType, StopReason, StreamTicket } from './types';

const enc = encodeURIComponent;

/** `displayId` and `qualityMode` null let the service choose. */
export function requestStreamTicket(
  vmId: string,
  displayId: string | null,
  qualityMode: QualityPreset | null,
): Promise<StreamTicket> {
  return callJson<StreamTicket>(`/api/vms/${enc(vmId)}/stream-ticket`, {
    method: 'POST',
    body: { displayId, qualityMode },
    fallback: 'Not authorized to view this VM.',
  });
}

export function changeStreamQuality(sessionId: string, qualityMode: QualityPreset): Promise<AppliedQuality> {
  return callJson<AppliedQuality>(`/api/viewing-sessions/${enc(sessionId)}/quality`, {
    method: 'POST',
    body: { qualityMode },
    fallback: 'Failed to change stream quality.',
  });
}

/** Fire and forget: a failure is only a warning for developers, never an interruption of viewing. */
export function logViewingEvent(
  sessionId: string,
  eventType: SessionEventType,
  metadata: Record<string, unknown> | null,
): Promise<void> {
  return callVoid(`/api/viewing-sessions/${enc(sessionId)}/events`, {
    method: 'POST',
    body: { eventType, metadata },
    fallback: 'Failed to log viewing session event',
  }).catch((error: unknown) => {
    console.warn(
      'Failed to log viewing session event',
      eventType,
      error instanceof Error ? error.message : String(error),
    );
  });
}

/** Kept alive, so a stop sent just before the window closes (or navigates away) still arrives. */
export async function stopViewingSession(sessionId: string, reason: StopReason | null): Promise<void> {
  const res = await request(`/api/viewing-sessions/${enc(sessionId)}/stop`, {
    method: 'POST',
    body: JSON.stringify({ reason }),
    keepalive: true,
  });
  if (!res.ok) await raise(res, { fallback: 'Failed to stop viewing session.' });
}

/** The stop that must still leave while the window unloads. */
export function stopViewingSessionOnUnload(sessionId: string, reason: StopReason | null): void {
  sendUnloadSafe(`/api/viewing-sessions/${enc(sessionId)}/stop`, { reason: reason ?? 'Closed' });
}
