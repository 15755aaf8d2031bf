// What the "Save to this computer" panel says and in which colour, from the engine's state.

import type { SaveStatus } from './types';

export const OVERDUE_MS = 24 * 3_600_000;

export type PanelColour = 'red' | 'amber' | 'green';

export function isOverdue(server: SaveStatus | null, now: Date): boolean {
  if (!server?.oldestPendingUtc) return false;
  return now.getTime() - Date.parse(server.oldestPendingUtc) > OVERDUE_MS;
}

export function panelColour(server: SaveStatus | null, folder: string | null, now: Date): PanelColour {
  if (server && (server.intakePaused || isOverdue(server, now))) return 'red';
  const waiting = server ? server.pendingRecordings + server.pendingScreenshotFiles : 0;
  if (waiting > 0 && folder === null) return 'amber';
  return 'green';
}

/** "Dec 15, 9:05 AM" in the computer's locale. */
export function lastSavedText(utc: string | null): string {
  if (!utc) return 'never';
  return new Date(utc).toLocaleString(undefined, {
    month: 'short',
    day: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  });
}

export const count = (n: number): string => n.toLocaleString();
