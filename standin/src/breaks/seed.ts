import type { AppContext } from '../context.ts';
import { vmIdByIndex } from '../workstations/seed.ts';
import { insertBreak } from './store.ts';

/** Breaks of today: a few finished ones, one running, one running over. */
export function seedBreaks(ctx: AppContext): void {
  const now = Date.now();
  const at = (minutesAgo: number): string => new Date(now - minutesAgo * 60_000).toISOString();
  const finished: [number, number, number, number][] = [
    [0, 180, 15, 14],
    [0, 95, 10, 11],
    [1, 140, 15, 15],
    [4, 200, 30, 28],
    [7, 60, 10, 9],
    [20, 120, 15, 22],
  ];
  for (const [machine, ago, planned, took] of finished) {
    insertBreak(ctx.db, {
      vmId: vmIdByIndex(ctx, machine),
      startedUtc: at(ago),
      plannedSeconds: planned * 60,
      endedUtc: at(ago - took),
      overstayNotified: false,
    });
  }
  insertBreak(ctx.db, {
    vmId: vmIdByIndex(ctx, 10),
    startedUtc: at(5),
    plannedSeconds: 15 * 60,
    endedUtc: null,
    overstayNotified: false,
  });
  insertBreak(ctx.db, {
    vmId: vmIdByIndex(ctx, 13),
    startedUtc: at(25),
    plannedSeconds: 15 * 60,
    endedUtc: null,
    overstayNotified: true,
  });
}
