import { describe, expect, it } from 'vitest';
import { workstationRow } from '../test/rows';
import type { WorkstationStatus } from '../workstations/types';
import { gridLayout, gridPage, orderForGrid } from './grid';

describe('grid ordering', () => {
  it('puts connected machines first and otherwise keeps the list order', () => {
    const statuses: WorkstationStatus[] = ['offline', 'connected', 'error', 'connected', 'connecting'];
    const rows = statuses.map((status, i) => workstationRow(String(i), { status }));
    expect(orderForGrid(rows).map((r) => r.id)).toEqual(['1', '3', '0', '2', '4']);
  });
});

describe('grid paging', () => {
  const twelve = Array.from({ length: 12 }, (_, i) => i + 1);

  it.each([
    // rows, per page, requested index → shown index, count, range, items on the page
    [twelve, 5, 0, 0, 3, '1–5 of 12', 5],
    [twelve, 5, 2, 2, 3, '11–12 of 12', 2],
    [twelve, 5, 9, 2, 3, '11–12 of 12', 2], // clamped to the last page
    [twelve, 4, 2, 2, 3, '9–12 of 12', 4],
    [twelve, 1, 11, 11, 12, '12–12 of 12', 1],
    [[], 5, 3, 0, 1, '1–0 of 0', 0],
  ])('%j at %i per page, index %i', (rows, per, index, shown, count, range, items) => {
    const page = gridPage(rows, per, index);
    expect([page.pageIndex, page.pageCount, page.rangeText, page.rows.length]).toEqual([
      shown,
      count,
      range,
      items,
    ]);
  });

  it('the third page of twelve at five per page holds machines 11 and 12 in plain columns', () => {
    const page = gridPage(twelve, 5, 2);
    expect(page.rows).toEqual([11, 12]);
    expect(gridLayout(5, false, page.rows.length)).toBe('columns');
  });
});

describe('grid layout', () => {
  it.each([
    [5, false, 5, 'featured'],
    [5, true, 5, 'columns'], // "Equal grid"
    [5, false, 4, 'columns'],
    [1, false, 1, 'single'],
    [1, true, 1, 'single'],
    [4, false, 4, 'columns'],
    [2, false, 2, 'columns'],
  ] as const)('%i per page, equal grid %s, %i tiles → %s', (per, equal, tiles, layout) => {
    expect(gridLayout(per, equal, tiles)).toBe(layout);
  });
});
