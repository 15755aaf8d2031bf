// Applying a `VmStatusChanged` push to the workstation rows.

import { lastSeenText } from './rows';
import { workstationStatusOf } from './status';
import type { WorkstationStatus } from './types';
import type { VmStatusChangedEvent } from '../realtime/types';

/** The row fields a push may change; every other member of a row stays as it is. */
export interface LiveRow {
  id: string;
  status: WorkstationStatus;
  lastSeen: string;
}

/** Replaces the status (and last-seen time) of the row with the event's id; events never add rows. */
export function applyStatusChange<R extends LiveRow>(
  rows: readonly R[],
  event: VmStatusChangedEvent,
): readonly R[] {
  const index = rows.findIndex((row) => row.id === event.id);
  if (index < 0) return rows;
  const row = rows[index]!;
  const next = [...rows];
  next[index] = {
    ...row,
    status: workstationStatusOf(event.status),
    lastSeen: event.lastSeenUtc ? lastSeenText(event.lastSeenUtc) : row.lastSeen,
  };
  return next;
}
