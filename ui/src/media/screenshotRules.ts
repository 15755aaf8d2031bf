// Rules of the screenshots list: the date range filter, day labels, grouping by local day and the
// viewer's stepping across page boundaries.
import { MEDIA_PAGE_SIZE, type ScreenshotRange } from './api';
import type { Screenshot } from './types';

/** The range filter: active only with both dates set and From not after To; To is inclusive. */
export function activeRange(from: string, to: string): ScreenshotRange | null {
  if (!from || !to || from > to) return null;
  return { fromUtc: localMidnight(from).toISOString(), toUtc: localMidnight(to, 1).toISOString() };
}

/** Local midnight at the start of a "YYYY-MM-DD" date, plus some days. */
export function localMidnight(date: string, plusDays = 0): Date {
  const [y, m, d] = date.split('-').map(Number);
  return new Date(y!, m! - 1, d! + plusDays);
}

/** "Wednesday, May 1, 2024" in the computer's locale. */
export function dayLabel(date: string): string {
  return localMidnight(date).toLocaleDateString(undefined, {
    weekday: 'long',
    month: 'long',
    day: 'numeric',
    year: 'numeric',
  });
}

/** The local calendar date of a time, "YYYY-MM-DD". */
export function localDate(utc: string): string {
  const d = new Date(utc);
  const pad = (n: number): string => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}

/** Minutes the computer is ahead of UTC (east positive). */
export function utcOffsetMinutes(at: Date = new Date()): number {
  return -at.getTimezoneOffset();
}

export interface DayGroup {
  date: string;
  items: Screenshot[];
}

/** The page's screenshots by local capture day, groups in the order their first item appears. */
export function groupByDay(items: readonly Screenshot[]): DayGroup[] {
  const groups = new Map<string, Screenshot[]>();
  for (const item of items) {
    const date = localDate(item.capturedUtc);
    const list = groups.get(date);
    if (list) list.push(item);
    else groups.set(date, [item]);
  }
  return [...groups].map(([date, list]) => ({ date, items: list }));
}

export interface ViewerAt {
  page: number;
  index: number;
  /** Items on the current page. */
  count: number;
  total: number;
}

/** Where a step goes: another index on this page, the first or last of another page, or nowhere. */
export type ViewerStep =
  { kind: 'index'; index: number } | { kind: 'page'; page: number; pick: 'first' | 'last' } | null;

export function viewerStep(at: ViewerAt, direction: -1 | 1): ViewerStep {
  if (direction === -1) {
    if (at.index > 0) return { kind: 'index', index: at.index - 1 };
    return at.page > 1 ? { kind: 'page', page: at.page - 1, pick: 'last' } : null;
  }
  if (at.index < at.count - 1) return { kind: 'index', index: at.index + 1 };
  const pages = Math.ceil(at.total / MEDIA_PAGE_SIZE);
  return at.page < pages ? { kind: 'page', page: at.page + 1, pick: 'first' } : null;
}

export function viewerPosition(at: ViewerAt): number {
  return (at.page - 1) * MEDIA_PAGE_SIZE + at.index + 1;
}

export type CategoryColour = 'green' | 'blue' | 'red' | 'grey';

export function categoryColour(category: string): CategoryColour {
  if (category === 'Productive') return 'green';
  if (category === 'Neutral') return 'blue';
  if (category === 'Unproductive') return 'red';
  return 'grey';
}

/** The card's and viewer's title: task label, else application, else "Screenshot". */
export function shotTitle(shot: Screenshot): string {
  return shot.taskLabel || shot.applicationName || 'Screenshot';
}
