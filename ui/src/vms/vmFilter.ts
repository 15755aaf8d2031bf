// Which rows the Virtual Machines table shows: the status filter and the estate search text.
// Typed structurally so the rule does not depend on how the row record grows.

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

// Each row's lower-cased texts, built once per row object: a push replaces one row, so one key is rebuilt.
// The newline keeps a term from matching across two fields (the search field holds one line).
const keys = new WeakMap<FilterableRow, string>();

function searchKey(row: FilterableRow): string {
  let key = keys.get(row);
  if (key === undefined) {
    // `?? ''` because rows come from service records, where a field can be missing.
    key = [row.employee, row.vm, row.dept, row.vmId, row.os].map((t) => (t ?? '').toLowerCase()).join('\n');
    keys.set(row, key);
  }
  return key;
}

/** For a term from `searchTerm`. */
export function matchesTerm(row: FilterableRow, term: string): boolean {
  return term === '' || searchKey(row).includes(term) || (row.ip ?? '').includes(term);
}

export function matchesSearch(row: FilterableRow, search: string): boolean {
  return matchesTerm(row, searchTerm(search));
}

/** Whether a row passes the status filter and the search term. */
export function isVisible(row: FilterableRow, filter: StatusFilter, term: string): boolean {
  return (filter === 'all' || row.status === filter) && matchesTerm(row, term);
}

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
