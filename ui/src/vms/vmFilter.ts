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

export function matchesSearch(row: FilterableRow, search: string): boolean {
  const term = search.toLowerCase().trim();
  if (term === '') return true;
  const texts = [row.employee, row.vm, row.dept, row.vmId, row.os];
  // `?? ''` because rows come from service records, where a field can be missing.
  return texts.some((text) => (text ?? '').toLowerCase().includes(term)) || (row.ip ?? '').includes(term);
}

export function visibleRows<T extends FilterableRow>(
  rows: readonly T[],
  filter: StatusFilter,
  search: string,
): T[] {
  return rows.filter((row) => (filter === 'all' || row.status === filter) && matchesSearch(row, search));
}

/** "— 1 result" / "— 3 results" after the heading while a search text is set. */
export function resultCountText(count: number): string {
  return `— ${count} ${count === 1 ? 'result' : 'results'}`;
}
