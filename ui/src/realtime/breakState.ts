// Pure transitions of the break state by workstation and of the toast stack.

import { breakDurationText } from './duration';
import type { BreakChangedEvent, BreakStateByWorkstation, BreakSummary, BreakToast } from './types';

/** At most this many toasts are kept; older ones drop off. */
export const MAX_BREAK_TOASTS = 4;
/** A toast removes itself after this long unless dismissed first. */
export const BREAK_TOAST_MS = 9_000;

function emptySummary(virtualMachineId: string): BreakSummary {
  return {
    virtualMachineId,
    totalBreakSeconds: 0,
    breakCount: 0,
    onBreak: false,
    activeBreakStartedUtc: null,
    activeBreakPlannedSeconds: 0,
    activeBreakIsOverstay: false,
  };
}

/** A whole summary load replaces the map. */
export function breakStateFromSummaries(list: readonly BreakSummary[]): BreakStateByWorkstation {
  const map: Record<string, BreakSummary> = {};
  for (const summary of list) map[summary.virtualMachineId] = summary;
  return map;
}

/** The running-break fields of one workstation after an event; totals wait for the next summary. */
export function applyBreakEvent(
  state: BreakStateByWorkstation,
  event: BreakChangedEvent,
): BreakStateByWorkstation {
  const id = event.virtualMachineId;
  const before = state[id] ?? emptySummary(id);
  let after: BreakSummary;
  if (event.kind === 'Started') {
    after = {
      ...before,
      onBreak: true,
      activeBreakStartedUtc: event.startedUtc ?? null,
      activeBreakPlannedSeconds: event.plannedDurationSeconds ?? 0,
      activeBreakIsOverstay: false,
    };
  } else if (event.kind === 'Overstay') {
    after = { ...before, onBreak: true, activeBreakIsOverstay: true };
  } else {
    after = { ...before, onBreak: false, activeBreakStartedUtc: null, activeBreakIsOverstay: false };
  }
  return { ...state, [id]: after };
}

/** The toast an event raises, or null for "Ended". */
export function breakToastFor(event: BreakChangedEvent, id: number): BreakToast | null {
  if (event.kind === 'Ended') return null;
  const planned = breakDurationText(event.plannedDurationSeconds ?? 0);
  if (event.kind === 'Overstay') {
    const elapsed = breakDurationText(event.elapsedSeconds ?? 0);
    return {
      id,
      kind: 'Overstay',
      title: 'Break running over',
      body: `${event.who ?? ''} — on break ${elapsed} (planned ${planned})`,
    };
  }
  return {
    id,
    kind: 'Started',
    title: 'Break started',
    body: `${event.who ?? ''} started a ${planned} break`,
  };
}

/** Adds a toast, keeping only the newest few. */
export function pushToast(toasts: readonly BreakToast[], toast: BreakToast): BreakToast[] {
  return [...toasts, toast].slice(-MAX_BREAK_TOASTS);
}
