// The Employees page's view of the estate: department chips, the rows that pass chip and search,
// the counters and the break text of a row.
import type { BreakStateByWorkstation } from '../realtime/types';
import { breakDurationText } from '../realtime/duration';
import type { WorkstationRow } from '../workstations/types';

export const ALL_DEPARTMENTS = 'All';

/** "All" first, then each department of the current rows once, sorted. */
export function departmentChoices(rows: readonly WorkstationRow[]): string[] {
  const depts = [...new Set(rows.map((r) => r.dept).filter((d) => d !== ''))].sort((a, b) =>
    a.localeCompare(b),
  );
  return [ALL_DEPARTMENTS, ...depts];
}

export function matchingRows(
  rows: readonly WorkstationRow[],
  dept: string,
  search: string,
): WorkstationRow[] {
  const term = search.toLowerCase().trim();
  return rows.filter(
    (r) =>
      (dept === ALL_DEPARTMENTS || r.dept === dept) &&
      (term === '' ||
        [r.employee, r.dept, r.email, r.vm].some((text) => (text ?? '').toLowerCase().includes(term))),
  );
}

export interface Counters {
  workstations: number;
  online: number;
  onBreak: number;
  offline: number;
  departments: number;
}

export function counters(rows: readonly WorkstationRow[], breaks: BreakStateByWorkstation): Counters {
  return {
    workstations: rows.length,
    online: rows.filter((r) => r.status === 'connected').length,
    onBreak: rows.filter((r) => breaks[r.id]?.onBreak).length,
    offline: rows.filter((r) => r.status === 'offline').length,
    departments: new Set(rows.map((r) => r.dept).filter((d) => d !== '')).size,
  };
}

export interface BreakToday {
  text: string;
  /** The chip while a break runs. */
  running: 'On break' | 'Over break' | null;
}

export function breakToday(breaks: BreakStateByWorkstation, rowId: string): BreakToday {
  const summary = breaks[rowId];
  const text = !summary || !summary.totalBreakSeconds ? 'None' : breakDurationText(summary.totalBreakSeconds);
  const running = summary?.onBreak ? (summary.activeBreakIsOverstay ? 'Over break' : 'On break') : null;
  return { text, running };
}

/** First letters of the first two words, upper case, or "?". */
export function accountInitials(name: string | null | undefined): string {
  const words = (name ?? '').trim().split(/\s+/).filter(Boolean);
  const letters = words
    .slice(0, 2)
    .map((w) => Array.from(w)[0] ?? '')
    .join('')
    .toUpperCase();
  return letters === '' ? '?' : letters;
}
