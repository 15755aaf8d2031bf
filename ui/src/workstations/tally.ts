// Counts over the estate's rows, shared by the dashboard, the top bar and the alerts. A status push
// replaces one row object and keeps the others, so a new list of the same length is counted from the
// previous one by looking only at the replaced objects, not by going over every row again.
import { replacedSince } from '../kit/rowChanges';

export interface TallyRow {
  status: string;
  employee?: string;
  captureState?: string | null;
}

export interface EstateTally {
  total: number;
  /** Rows per status. */
  byStatus: ReadonlyMap<string, number>;
  /** Distinct non-empty employee names. */
  people: number;
  /** Rows whose capture failed. */
  captureFailed: number;
  /** Rows in error whose capture did not fail. */
  errorsBesidesCapture: number;
}

interface Counts {
  source: readonly TallyRow[];
  byStatus: Map<string, number>;
  employees: Map<string, number>;
  captureFailed: number;
  errorsBesidesCapture: number;
  tally: EstateTally;
}

const bump = (map: Map<string, number>, key: string, by: number): void => {
  const n = (map.get(key) ?? 0) + by;
  if (n === 0) map.delete(key);
  else map.set(key, n);
};

function count(counts: Omit<Counts, 'tally' | 'source'>, row: TallyRow, by: 1 | -1): void {
  bump(counts.byStatus, row.status, by);
  if (row.employee) bump(counts.employees, row.employee, by);
  const failed = row.captureState === 'CaptureFailed';
  if (failed) counts.captureFailed += by;
  else if (row.status === 'error') counts.errorsBesidesCapture += by;
}

function seal(parts: Omit<Counts, 'tally'>): Counts {
  const tally: EstateTally = {
    total: parts.source.length,
    byStatus: new Map(parts.byStatus),
    people: parts.employees.size,
    captureFailed: parts.captureFailed,
    errorsBesidesCapture: parts.errorsBesidesCapture,
  };
  return { ...parts, tally };
}

const known = new WeakMap<readonly TallyRow[], EstateTally>();
// The newest counts; the next list takes its maps over, so they are never copied.
let newest: Counts | null = null;

export function estateTally(rows: readonly TallyRow[]): EstateTally {
  const cached = known.get(rows);
  if (cached) return cached;
  let next: Counts;
  const prev = newest;
  if (prev && prev.source.length === rows.length && rows.length > 0) {
    const parts = {
      source: rows,
      byStatus: prev.byStatus,
      employees: prev.employees,
      captureFailed: prev.captureFailed,
      errorsBesidesCapture: prev.errorsBesidesCapture,
    };
    const recount = (i: number): void => {
      const row = rows[i]!;
      const old = prev.source[i]!;
      if (row === old) return;
      count(parts, old, -1);
      count(parts, row, 1);
    };
    // Lists made by replacing rows say which ones; any other list of the same length is compared whole.
    const replaced = replacedSince(prev.source, rows);
    if (replaced) replaced.forEach(recount);
    else for (let i = 0; i < rows.length; i++) recount(i);
    next = seal(parts);
  } else {
    const parts = {
      source: rows,
      byStatus: new Map<string, number>(),
      employees: new Map<string, number>(),
      captureFailed: 0,
      errorsBesidesCapture: 0,
    };
    for (const row of rows) count(parts, row, 1);
    next = seal(parts);
  }
  newest = next;
  known.set(rows, next.tally);
  return next.tally;
}

/** The rows with one of `statuses`. */
export function statusCount(tally: EstateTally, ...statuses: string[]): number {
  return statuses.reduce((n, status) => n + (tally.byStatus.get(status) ?? 0), 0);
}

/** The first `limit` rows that match, in list order, without going over the rest. */
export function firstRows<R>(rows: readonly R[], match: (row: R) => boolean, limit: number): R[] {
  const out: R[] = [];
  for (const row of rows) {
    if (out.length >= limit) break;
    if (match(row)) out.push(row);
  }
  return out;
}
