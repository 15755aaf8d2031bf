// Paged lists.
//
//   const rows = await collectAllPages((page, pageSize) => loadVmPage(page, pageSize), 200);

export interface Page<T> {
  items: T[];
  totalCount: number;
  /** The size the service applied, for lists that report it. */
  pageSize?: number;
}

export interface CollectOptions<T = unknown> {
  /** Pages asked at the same time once the count is known (1: one after another). */
  concurrency?: number;
  /** Rows received so far and the total the service reported, after each page. */
  onProgress?: (loaded: number, total: number) => void;
  /**
   * The rows that continue the list so far, in service order, as soon as they do: pages that arrive
   * ahead of an earlier one wait for it. Together they are the collection's rows, unless it fails.
   */
  onRows?: (items: readonly T[]) => void;
}

/**
 * Fetches page 1, then pages 2..n (one after another, or `concurrency` at a time), in service order.
 * n follows from `totalCount` and the page size the service applied, and pages 2..n are asked with
 * that size; an empty page ends early.
 * Any failing page fails the whole collection with that page's error.
 */
export async function collectAllPages<T>(
  fetchPage: (page: number, pageSize: number) => Promise<Page<T>>,
  defaultPageSize: number,
  options: CollectOptions<T> = {},
): Promise<T[]> {
  const first = await fetchPage(1, defaultPageSize);
  const total = first.totalCount || 0;
  const size = first.pageSize && first.pageSize > 0 ? first.pageSize : defaultPageSize;
  const pages = Math.ceil(total / size);
  // The first empty page ends the list; pages after it are not asked (those already asked are dropped).
  let end = pages + 1;
  const received: T[][] = [first.items];
  let loaded = first.items.length;
  // The next page to hand to `onRows`, once it and every page before it are in.
  let handed = 1;
  const handOn = (): void => {
    while (handed < end && handed <= pages && received[handed - 1]) {
      options.onRows?.(received[handed - 1]!);
      handed++;
    }
  };
  options.onProgress?.(loaded, total);
  if (pages === 0) options.onRows?.(first.items);
  let nextPage = 2;
  const worker = async (): Promise<void> => {
    while (nextPage < end) {
      const page = nextPage++;
      let got: Page<T>;
      try {
        // Asked with the applied size, so a service that counts offsets from the asked size skips nothing.
        got = await fetchPage(page, size);
      } catch (e) {
        end = 0; // the collection has failed: the other workers ask for nothing more
        throw e;
      }
      if (got.items.length === 0) {
        end = Math.min(end, page);
        continue;
      }
      received[page - 1] = got.items;
      loaded += got.items.length;
      options.onProgress?.(loaded, total);
      handOn();
    }
  };
  handOn();
  const workers = Math.max(1, Math.min(options.concurrency ?? 1, pages - 1));
  await Promise.all(Array.from({ length: workers }, worker));
  const rows: T[] = [];
  for (let page = 1; page < end && page <= pages; page++) {
    const items = received[page - 1];
    if (!items) break;
    for (const item of items) rows.push(item);
  }
  if (pages === 0) rows.push(...first.items);
  return rows;
}
