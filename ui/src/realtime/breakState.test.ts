import { describe, expect, it } from 'vitest';
import {
  applyBreakEvent,
  breakStateFromSummaries,
  breakToastFor,
  MAX_BREAK_TOASTS,
  pushToast,
} from './breakState';
import type { BreakChangedEvent, BreakSummary, BreakToast } from './types';

const summary = (over: Partial<BreakSummary> = {}): BreakSummary => ({
  virtualMachineId: 'vm-1',
  totalBreakSeconds: 900,
  breakCount: 2,
  onBreak: false,
  activeBreakStartedUtc: null,
  activeBreakPlannedSeconds: 0,
  activeBreakIsOverstay: false,
  ...over,
});

const event = (over: Partial<BreakChangedEvent>): BreakChangedEvent => ({
  kind: 'Started',
  virtualMachineId: 'vm-1',
  who: 'Jane Doe',
  startedUtc: '2026-03-02T10:00:00Z',
  plannedDurationSeconds: 900,
  elapsedSeconds: 0,
  ...over,
});

describe('applyBreakEvent', () => {
  it('starts a break from an empty summary for an unknown workstation', () => {
    const state = applyBreakEvent({}, event({ virtualMachineId: 'vm-9' }));
    expect(state['vm-9']).toEqual({
      virtualMachineId: 'vm-9',
      totalBreakSeconds: 0,
      breakCount: 0,
      onBreak: true,
      activeBreakStartedUtc: '2026-03-02T10:00:00Z',
      activeBreakPlannedSeconds: 900,
      activeBreakIsOverstay: false,
    });
  });

  it.each<[string, Partial<BreakSummary>, BreakChangedEvent, Partial<BreakSummary>]>([
    [
      'Started clears an old overstay and keeps totals',
      { activeBreakIsOverstay: true },
      event({ kind: 'Started', plannedDurationSeconds: 600 }),
      { onBreak: true, activeBreakPlannedSeconds: 600, activeBreakIsOverstay: false, totalBreakSeconds: 900 },
    ],
    [
      'Overstay marks the running break, keeping its start and plan',
      { onBreak: true, activeBreakStartedUtc: '2026-03-02T09:00:00Z', activeBreakPlannedSeconds: 300 },
      event({ kind: 'Overstay', startedUtc: 'ignored', plannedDurationSeconds: 1 }),
      {
        onBreak: true,
        activeBreakIsOverstay: true,
        activeBreakStartedUtc: '2026-03-02T09:00:00Z',
        activeBreakPlannedSeconds: 300,
      },
    ],
    [
      'Ended clears the running break',
      { onBreak: true, activeBreakStartedUtc: '2026-03-02T09:00:00Z', activeBreakIsOverstay: true },
      event({ kind: 'Ended' }),
      { onBreak: false, activeBreakStartedUtc: null, activeBreakIsOverstay: false, breakCount: 2 },
    ],
    [
      'an unknown kind ends the break like Ended',
      { onBreak: true },
      event({ kind: 'Paused' }),
      { onBreak: false, activeBreakStartedUtc: null },
    ],
  ])('%s', (_name, before, ev, expected) => {
    const state = breakStateFromSummaries([summary(before), summary({ virtualMachineId: 'vm-2' })]);
    const after = applyBreakEvent(state, ev);
    expect(after['vm-1']).toMatchObject(expected);
    expect(after['vm-2']).toBe(state['vm-2']);
    expect(state['vm-1']).toEqual(summary(before));
  });
});

describe('breakToastFor', () => {
  it.each<[Partial<BreakChangedEvent>, Omit<BreakToast, 'id'> | null]>([
    [
      { kind: 'Started', plannedDurationSeconds: 900 },
      { kind: 'Started', title: 'Break started', body: 'Jane Doe started a 15 min break' },
    ],
    [
      { kind: 'Overstay', elapsedSeconds: 3900, plannedDurationSeconds: 1800 },
      {
        kind: 'Overstay',
        title: 'Break running over',
        body: 'Jane Doe — on break 1 h 5 min (planned 30 min)',
      },
    ],
    [
      { kind: 'Started', plannedDurationSeconds: 30 },
      { kind: 'Started', title: 'Break started', body: 'Jane Doe started a under 1 min break' },
    ],
    [{ kind: 'Ended' }, null],
  ])('%o', (over, expected) => {
    expect(breakToastFor(event(over), 7)).toEqual(expected && { id: 7, ...expected });
  });
});

describe('pushToast', () => {
  it('keeps the four newest of five', () => {
    let toasts: BreakToast[] = [];
    for (let id = 1; id <= 5; id++) toasts = pushToast(toasts, breakToastFor(event({}), id)!);
    expect(MAX_BREAK_TOASTS).toBe(4);
    expect(toasts.map((t) => t.id)).toEqual([2, 3, 4, 5]);
  });
});
