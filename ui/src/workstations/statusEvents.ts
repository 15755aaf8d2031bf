// Applying `VmStatusChanged` pushes to the workstation rows.

import { replaceAt } from '../kit/rowChanges';
import { lastSeenText } from './rows';
import { rowIndexById } from './rowIndex';
import { workstationStatusOf } from './status';
import type { WorkstationStatus } from './types';
import type { VmStatusChangedEvent } from '../realtime/types';

/** The row fields a push may change; every other member of a row stays as it is. */
export interface LiveRow {
  id: string;
  status: WorkstationStatus;
  lastSeen: string;
}

/**
 * Replaces the status (and last-seen time) of the rows the events name, in the order the events came;
 * events never add rows. Found through the list's index by id and replaced in place, so a push costs
 * the rows it changes, and what is computed from the rows can follow from those rows alone.
 */
export function applyStatusChanges<R extends LiveRow>(
  rows: readonly R[],
  events: readonly VmStatusChangedEvent[],
): readonly R[] {
  const index = rowIndexById(rows);
  const changed = new Map<number, R>();
  for (const event of events) {
    const at = index.get(event.id);
    if (at === undefined) continue;
    const row = changed.get(at) ?? rows[at]!;
    if (row.id !== event.id) continue;
    changed.set(at, {
      ...row,
      status: workstationStatusOf(event.status),
      lastSeen: event.lastSeenUtc ? lastSeenText(event.lastSeenUtc) : row.lastSeen,
    });
  }
  return replaceAt(rows, changed);
}

/** One push. */
export function applyStatusChange<R extends LiveRow>(
  rows: readonly R[],
  event: VmStatusChangedEvent,
): readonly R[] {
  return applyStatusChanges(rows, [event]);
}
