import type { AppContext } from '../context.ts';
import { getVm } from '../workstations/store.ts';
import { pushAboutVm } from '../workstations/events.ts';
import { endBreak, markOverstay, runningBreak, startBreak, type BreakRow } from './store.ts';
import { conflict, notFound } from '../http/errors.ts';

export type BreakKind = 'Started' | 'Overstay' | 'Ended';

export interface BreakChanged {
  kind: BreakKind;
  virtualMachineId: string;
  who: string;
  startedUtc: string;
  plannedDurationSeconds: number;
  elapsedSeconds: number;
}

function push(ctx: AppContext, kind: BreakKind, b: BreakRow, now: Date): BreakChanged {
  const vm = getVm(ctx.db, b.vm_id);
  const event: BreakChanged = {
    kind,
    virtualMachineId: b.vm_id,
    who: vm?.employee_name ?? 'Unknown employee',
    startedUtc: b.started_utc,
    plannedDurationSeconds: b.planned_seconds,
    elapsedSeconds: Math.max(0, Math.round((now.getTime() - Date.parse(b.started_utc)) / 1000)),
  };
  pushAboutVm(ctx, b.vm_id, 'BreakChanged', event);
  return event;
}

export function beginBreak(
  ctx: AppContext,
  vmId: string,
  plannedSeconds: number,
  now = new Date(),
): BreakChanged {
  if (!getVm(ctx.db, vmId)) throw notFound('No such virtual machine.');
  if (runningBreak(ctx.db, vmId)) throw conflict('This employee is already on a break.', 'break_running');
  return push(ctx, 'Started', startBreak(ctx.db, vmId, plannedSeconds, now), now);
}

/**
 * Reports a running break as over its planned length. When it is not yet over (a forced overstay from the
 * control API), its start moves back so that the figures agree with the event.
 */
export function overstayBreak(ctx: AppContext, vmId: string, now = new Date()): BreakChanged {
  const b = runningBreak(ctx.db, vmId);
  if (!b) throw conflict('This employee is not on a break.', 'no_break');
  const elapsed = (now.getTime() - Date.parse(b.started_utc)) / 1000;
  const started =
    elapsed > b.planned_seconds
      ? b.started_utc
      : new Date(now.getTime() - (b.planned_seconds + 60) * 1000).toISOString();
  markOverstay(ctx.db, b.id, started);
  return push(ctx, 'Overstay', { ...b, started_utc: started, overstay_notified: 1 }, now);
}

export function finishBreak(ctx: AppContext, vmId: string, now = new Date()): BreakChanged {
  const b = runningBreak(ctx.db, vmId);
  if (!b) throw conflict('This employee is not on a break.', 'no_break');
  endBreak(ctx.db, b.id, now);
  return push(ctx, 'Ended', b, now);
}
