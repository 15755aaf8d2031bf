// Small texts of the stream window.

import type { AppliedQuality, StreamTicket } from '../realtime/viewing/types';

export interface StreamParams {
  vmId: string | null;
  vmName: string;
  employee: string;
}

export function readStreamParams(search: string): StreamParams {
  const query = new URLSearchParams(search);
  return {
    vmId: query.get('vmId') || null,
    vmName: query.get('vmName') || 'this VM',
    employee: query.get('employee') ?? '',
  };
}

export function windowTitle(vmName: string): string {
  return `Live — ${vmName} · Orvalis`;
}

/** Minutes and seconds, each at least two digits: "03:07", "125:00". */
export function sessionDurationText(elapsedMs: number): string {
  const total = Math.max(0, Math.floor(elapsedMs / 1000));
  const pad = (n: number): string => String(n).padStart(2, '0');
  return `${pad(Math.floor(total / 60))}:${pad(total % 60)}`;
}

/** What the quality button shows after the preset: "source @ 30 fps" or "1280x720 @ 15 fps". */
export function appliedQualityText(applied: AppliedQuality | null): string | null {
  if (!applied) return null;
  const size = applied.maxWidth === 0 ? 'source' : `${applied.maxWidth}x${applied.maxHeight}`;
  return `${size} @ ${applied.targetFps} fps`;
}

export function capabilityPill(ticket: StreamTicket): string {
  if (ticket.remoteControlPermitted) return 'CONTROL AVAILABLE';
  if (ticket.audioPermitted) return 'AUDIO + VIEW';
  return 'VIEW ONLY';
}

export interface ChatMessage {
  id: string;
  from: 'operator' | 'employee';
  text: string;
  ts: number;
}

export function chatMessageId(): string {
  if (typeof crypto !== 'undefined' && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
}

/** Employee messages after the first `seen` of the list. */
export function unreadCount(messages: readonly ChatMessage[], seen: number): number {
  return messages.slice(seen).filter((m) => m.from === 'employee').length;
}

export function chatButtonLabel(unread: number): string {
  return unread > 0 ? `Open chat (${unread} unread)` : 'Open chat';
}

export const CALL_NOT_PERMITTED = 'Microphone call is not permitted for this session.';
export const CALL_FAILED = 'The call could not be started.';

export function callStartError(error: unknown): string {
  const text = error instanceof Error ? error.message : String(error);
  return text.includes('microphone_not_permitted') ? CALL_NOT_PERMITTED : CALL_FAILED;
}
