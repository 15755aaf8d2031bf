// Which rows the Virtual Machines table shows: the status filter and the estate search text.
// Typed structurally so the rule does not depend on how the row record grows.
import type { Narrows } from '../kit/useFilteredRows';

export interface FilterableRow {
  employee: string;
  vm: string;
  dept: string;
  vmId: string;
  os: string;
  ip: string;
  status: string;
}

export type StatusFilter = 'all' | string;

/** The search text as it is compared: lower-cased and trimmed. */
export const searchTerm = (search: string): string => search.toLowerCase().trim();

/**
 * A row's searched texts, lower-cased, one per line so a term never matches across two fields (the
 * search field holds one line). `?? ''` because rows come from service records, where a field can be missing.
 */
export function vmSearchKey(row: FilterableRow): string {
  return [row.employee, row.vm, row.dept, row.vmId, row.os].map((t) => (t ?? '').toLowerCase()).join('\n');
}

// For a row tested on its own: its key built once per row object.
const keys = new WeakMap<FilterableRow, string>();

function searchKey(row: FilterableRow): string {
  let key = keys.get(row);
  if (key === undefined) {
    key = vmSearchKey(row);
    keys.set(row, key);
  }
  return key;
}

/** For a term from `searchTerm` and the row's `vmSearchKey`. */
export function matchesKey(row: FilterableRow, key: string, term: string): boolean {
  return term === '' || key.includes(term) || (row.ip ?? '').includes(term);
}

/** For a term from `searchTerm`. */
export function matchesTerm(row: FilterableRow, term: string): boolean {
  return matchesKey(row, searchKey(row), term);
}

export function matchesSearch(row: FilterableRow, search: string): boolean {
  return matchesTerm(row, searchTerm(search));
}

/** Whether a row passes the status filter and the search term (`key`: the row's `vmSearchKey`). */
export function isVisible(
  row: FilterableRow,
  filter: StatusFilter,
  term: string,
  key: string = searchKey(row),
): boolean {
  return (filter === 'all' || row.status === filter) && matchesKey(row, key, term);
}

/**
 * For inputs [filter, term]: the same status filter and a term that holds the old one pass only rows
 * that passed before, so typing on narrows the old result instead of searching the whole estate.
 */
export const narrowsVisible: Narrows = (prev, next) =>
  prev[0] === next[0] && String(next[1]).includes(String(prev[1]));

export function visibleRows<T extends FilterableRow>(
  rows: readonly T[],
  filter: StatusFilter,
  search: string,
): T[] {
  const term = searchTerm(search);
  return rows.filter((row) => isVisible(row, filter, term));
}

/** "— 1 result" / "— 3 results" after the heading while a search text is set. */
export function resultCountText(count: number): string {
  return `— ${count} ${count === 1 ? 'result' : 'results'}`;
}
