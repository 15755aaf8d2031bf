// Paged lists.
//
//   const rows = await collectAllPages((page, pageSize) => loadVmPage(page, pageSize), 200);

export interface Page<T> {
  items: T[];
  totalCount: number;
  /** The size the service applied, for lists that report it. */
  pageSize?: number;
}

/**
 * Fetches page 1, then pages 2..n one after another (never in parallel), in service order.
 * n follows from `totalCount` and the page size the service applied, and pages 2..n are asked with
 * that size; an empty page ends early.
 * Any failing page fails the whole collection with that page's error.
 */
export async function collectAllPages<T>(
  fetchPage: (page: number, pageSize: number) => Promise<Page<T>>,
  defaultPageSize: number,
): Promise<T[]> {
  const first = await fetchPage(1, defaultPageSize);
  const rows = [...first.items];
  const size = first.pageSize && first.pageSize > 0 ? first.pageSize : defaultPageSize;
  const pages = Math.ceil((first.totalCount || 0) / size);
  for (let page = 2; page <= pages; page++) {
    // Asked with the applied size, so a service that counts offsets from the asked size skips nothing.
    const next = await fetchPage(page, size);
    if (next.items.length === 0) break;
    rows.push(...next.items);
  }
  return rows;
}
