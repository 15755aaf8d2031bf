// The grid view's ordering, paging and layout.
//
//   const page = gridPage(orderForGrid(rows), 5, pageIndex);   // page.rows, page.rangeText "11–12 of 12"
//   const layout = gridLayout(5, equalGrid, page.rows.length);  // 'featured' | 'single' | 'columns'

import type { WorkstationRow } from '../workstations/types';

export const TILES_PER_PAGE_CHOICES = [1, 2, 4, 5] as const;
export type TilesPerPage = (typeof TILES_PER_PAGE_CHOICES)[number];

/** Connected machines first; otherwise the list order stays. */
export function orderForGrid(rows: readonly WorkstationRow[]): WorkstationRow[] {
  const connected = rows.filter((r) => r.status === 'connected');
  const others = rows.filter((r) => r.status !== 'connected');
  return [...connected, ...others];
}

export interface GridPage<T> {
  rows: T[];
  /** The shown page, the requested index clamped to the last page. */
  pageIndex: number;
  pageCount: number;
  first: number;
  last: number;
  total: number;
  /** "{first}–{last} of {total}". */
  rangeText: string;
}

export function gridPage<T>(rows: readonly T[], tilesPerPage: number, pageIndex: number): GridPage<T> {
  const total = rows.length;
  const pageCount = Math.max(1, Math.ceil(total / tilesPerPage));
  const shown = Math.min(Math.max(0, pageIndex), pageCount - 1);
  const first = shown * tilesPerPage + 1;
  const last = Math.min((shown + 1) * tilesPerPage, total);
  return {
    rows: rows.slice(shown * tilesPerPage, shown * tilesPerPage + tilesPerPage),
    pageIndex: shown,
    pageCount,
    first,
    last,
    total,
    rangeText: `${first}–${last} of ${total}`,
  };
}

export type GridLayout = 'featured' | 'single' | 'columns';

/** Two large tiles over three normal ones only for a full page of five without "Equal grid". */
export function gridLayout(tilesPerPage: TilesPerPage, equalGrid: boolean, tilesOnPage: number): GridLayout {
  if (tilesPerPage === 5 && !equalGrid && tilesOnPage === 5) return 'featured';
  if (tilesPerPage === 1) return 'single';
  return 'columns';
}
