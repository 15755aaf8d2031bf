// The dashboard's figures over all rows (the estate search never changes them).
import type { Narrows } from '../kit/useFilteredRows';
import { estateTally, statusCount } from '../workstations/tally';

export interface FigureRow {
  status: string;
  employee: string;
}

export interface DashboardFigures {
  connected: number;
  total: number;
  /** Percent rounded to one decimal; 0 with no rows. */
  uptime: number;
  needsAttention: number;
  stillConnecting: number;
  people: number;
}

const ATTENTION = new Set(['error', 'agentStopped', 'updateRequired']);

export function needsAttention(status: string): boolean {
  return ATTENTION.has(status);
}

export function dashboardFigures(rows: readonly FigureRow[]): DashboardFigures {
  const tally = estateTally(rows);
  const { total } = tally;
  const connected = statusCount(tally, 'connected');
  return {
    connected,
    total,
    uptime: total === 0 ? 0 : Math.round((connected / total) * 1000) / 10,
    needsAttention: statusCount(tally, ...ATTENTION),
    stillConnecting: statusCount(tally, 'connecting', 'reconnecting'),
    people: tally.people,
  };
}

/** Productive share in whole percent; 0 when nothing was tracked. */
export function productiveShare(productiveSeconds: number, totalSeconds: number): number {
  return totalSeconds > 0 ? Math.round((productiveSeconds / totalSeconds) * 100) : 0;
}

/** "12h 5m": whole hours, then the rest in rounded minutes. */
export function trackedTimeText(seconds: number): string {
  let hours = Math.floor(seconds / 3600);
  let minutes = Math.round((seconds - hours * 3600) / 60);
  // 59.5 minutes or more of remainder rounds into the next hour, never "1h 60m".
  if (minutes === 60) {
    hours += 1;
    minutes = 0;
  }
  return `${hours}h ${minutes}m`;
}

export interface SearchableRow {
  employee: string;
  vm: string;
  dept: string;
  vmId: string;
  ip: string;
}

/** The search text as it is compared: trimmed and lower-cased. */
export const estateSearchTerm = (search: string): string => search.trim().toLowerCase();

/** A row's searched texts, lower-cased; the newline keeps a term from matching across two fields. */
export function estateSearchKey(row: SearchableRow): string {
  return [row.employee, row.vm, row.dept, row.vmId].map((t) => (t ?? '').toLowerCase()).join('\n');
}

// For a row tested on its own: its key built once per row object.
const keys = new WeakMap<SearchableRow, string>();

function searchKey(row: SearchableRow): string {
  let key = keys.get(row);
  if (key === undefined) {
    key = estateSearchKey(row);
    keys.set(row, key);
  }
  return key;
}

/** For a term from `estateSearchTerm`; `key` is the row's `estateSearchKey`. */
export function matchesEstateTerm(row: SearchableRow, term: string, key: string = searchKey(row)): boolean {
  return term === '' || key.includes(term) || (row.ip ? row.ip.includes(term) : false);
}

/** For inputs [term]: a term that holds the old one passes only rows that passed before. */
export const narrowsEstateTerm: Narrows = (prev, next) => String(next[0]).includes(String(prev[0]));

/** The dashboard grid's search: names, department, code, or the network address. */
export function matchesEstateSearch(row: SearchableRow, search: string): boolean {
  return matchesEstateTerm(row, estateSearchTerm(search));
}
