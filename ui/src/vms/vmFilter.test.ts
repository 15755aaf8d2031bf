import { describe, expect, it } from 'vitest';
import { matchesSearch, narrowsVisible, resultCountText, visibleRows } from './vmFilter';
import type { FilterableRow } from './vmFilter';

const jane: FilterableRow = {
  employee: 'Jane Smith',
  vm: 'ENG-WS-01',
  dept: 'Engineering',
  vmId: 'VM-7F3A',
  os: 'Windows 11 Pro',
  ip: '100.64.0.12',
  status: 'connected',
};
const omar: FilterableRow = {
  employee: 'Omar Diaz',
  vm: 'FIN-WS-02',
  dept: 'Finance',
  vmId: 'VM-0B11',
  os: 'Ubuntu 22.04 LTS',
  ip: '100.101.3.4',
  status: 'offline',
};

describe('matchesSearch', () => {
  it.each([
    ['', true],
    ['   ', true],
    ['100.64', true],
    ['ENG', true],
    ['  smith ', true],
    ['vm-7f3a', true],
    ['windows', true],
    ['finance', false],
    ['100.101', false],
  ])('%j -> %s', (search, expected) => {
    expect(matchesSearch(jane, search)).toBe(expected);
  });
});

describe('visibleRows', () => {
  it('applies the status filter and the search together, in list order', () => {
    const rows = [omar, jane, { ...jane, vm: 'ENG-WS-09', status: 'offline' }];
    expect(visibleRows(rows, 'all', '').map((r) => r.vm)).toEqual(['FIN-WS-02', 'ENG-WS-01', 'ENG-WS-09']);
    expect(visibleRows(rows, 'offline', '').map((r) => r.vm)).toEqual(['FIN-WS-02', 'ENG-WS-09']);
    expect(visibleRows(rows, 'offline', 'eng').map((r) => r.vm)).toEqual(['ENG-WS-09']);
    expect(visibleRows(rows, 'error', '')).toEqual([]);
  });
});

it('counts results in words', () => {
  expect(resultCountText(1)).toBe('— 1 result');
  expect(resultCountText(0)).toBe('— 0 results');
  expect(resultCountText(4)).toBe('— 4 results');
});

it.each([
  [['all', 'en'], ['all', 'eng'], true],
  [['all', 'en'], ['all', 'ten'], true],
  [['all', 'eng'], ['all', 'en'], false],
  [['all', 'en'], ['offline', 'eng'], false],
  [['offline', ''], ['offline', 'x'], true],
])('a search from %j to %j narrows the last result: %s', (prev, next, expected) => {
  expect(narrowsVisible(prev, next)).toBe(expected);
});
