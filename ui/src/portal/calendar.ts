// The work calendar's month grid and the seven-day bars, all in UTC.
import type { CalendarDay } from './types';

export interface MonthRef {
  year: number;
  /** 1 to 12 */
  month: number;
}

export function currentMonth(now: Date): MonthRef {
  return { year: now.getUTCFullYear(), month: now.getUTCMonth() + 1 };
}

export function shiftMonth(m: MonthRef, by: 1 | -1): MonthRef {
  const index = m.year * 12 + (m.month - 1) + by;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}

export function monthName(m: MonthRef): string {
  return new Date(Date.UTC(m.year, m.month - 1, 1)).toLocaleString('en-US', {
    month: 'long',
    timeZone: 'UTC',
  });
}

export interface GridCell {
  day: number;
  seconds: number;
  worked: boolean;
  today: boolean;
}

export interface MonthGrid {
  /** Empty cells before the first day (Sunday first). */
  leading: number;
  cells: GridCell[];
  workedDays: number;
}

/** Seconds per day of the month; a day's `date` counts on its UTC calendar day. */
export function monthGrid(m: MonthRef, days: readonly CalendarDay[], now: Date): MonthGrid {
  const first = new Date(Date.UTC(m.year, m.month - 1, 1));
  const length = new Date(Date.UTC(m.year, m.month, 0)).getUTCDate();
  const perDay = new Map<number, number>();
  for (const d of days) {
    const at = new Date(d.date);
    if (Number.isNaN(at.getTime())) continue;
    if (at.getUTCFullYear() !== m.year || at.getUTCMonth() !== m.month - 1) continue;
    perDay.set(at.getUTCDate(), (perDay.get(at.getUTCDate()) ?? 0) + d.totalSeconds);
  }
  const here = currentMonth(now);
  const isCurrent = here.year === m.year && here.month === m.month;
  const cells: GridCell[] = [];
  for (let day = 1; day <= length; day++) {
    const seconds = perDay.get(day) ?? 0;
    cells.push({ day, seconds, worked: perDay.has(day), today: isCurrent && now.getUTCDate() === day });
  }
  return { leading: first.getUTCDay(), cells, workedDays: cells.filter((c) => c.worked).length };
}

/** The seven UTC dates ending today, oldest first, as midnight instants. */
export function lastSevenDates(now: Date): Date[] {
  const today = Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate());
  return Array.from({ length: 7 }, (_, i) => new Date(today - (6 - i) * 86_400_000));
}

/** The distinct months the dates fall in, in order. */
export function monthsOf(dates: readonly Date[]): MonthRef[] {
  const seen = new Map<string, MonthRef>();
  for (const d of dates) {
    const m = currentMonth(d);
    seen.set(`${m.year}-${m.month}`, m);
  }
  return [...seen.values()];
}

/** Time per date from the loaded months' days. */
export function secondsOnDates(dates: readonly Date[], days: readonly CalendarDay[]): number[] {
  const key = (d: Date): string => d.toISOString().slice(0, 10);
  const perDay = new Map<string, number>();
  for (const d of days) {
    const at = new Date(d.date);
    if (!Number.isNaN(at.getTime())) perDay.set(key(at), (perDay.get(key(at)) ?? 0) + d.totalSeconds);
  }
  return dates.map((d) => perDay.get(key(d)) ?? 0);
}
