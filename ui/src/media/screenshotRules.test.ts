import { describe, expect, it } from 'vitest';
import { activeRange, groupByDay, localMidnight, viewerPosition, viewerStep } from './screenshotRules';
import type { Screenshot } from './types';

describe('range filter', () => {
  it.each([
    ['', '', false],
    ['2024-05-01', '', false],
    ['', '2024-05-01', false],
    ['2024-05-02', '2024-05-01', false],
    ['2024-05-01', '2024-05-01', true],
    ['2024-04-30', '2024-05-01', true],
  ])('from %s to %s active: %s', (from, to, active) => {
    expect(activeRange(from, to) !== null).toBe(active);
  });

  it('covers local midnight to the local midnight after To', () => {
    expect(activeRange('2024-05-01', '2024-05-01')).toEqual({
      fromUtc: new Date(2024, 4, 1).toISOString(),
      toUtc: new Date(2024, 4, 2).toISOString(),
    });
    expect(localMidnight('2024-12-31', 1).getFullYear()).toBe(2025);
  });
});

describe('grouping by local day', () => {
  it('keeps page order inside groups and orders groups by first appearance', () => {
    const at = (d: number, h: number) => new Date(2024, 4, d, h).toISOString();
    const shot = (id: string, utc: string): Screenshot => ({
      id,
      capturedUtc: utc,
      screenshotRef: id,
      category: 'Unknown',
      applicationName: '',
      taskLabel: '',
      windowTitle: '',
      url: '',
    });
    const groups = groupByDay([
      shot('a', at(2, 9)),
      shot('b', at(1, 23)),
      shot('c', at(2, 8)),
      shot('d', at(1, 1)),
    ]);
    expect(groups.map((g) => [g.date, g.items.map((i) => i.id)])).toEqual([
      ['2024-05-02', ['a', 'c']],
      ['2024-05-01', ['b', 'd']],
    ]);
  });
});

describe('viewer stepping', () => {
  it.each([
    ['next inside a page', { page: 1, index: 5, count: 100, total: 150 }, 1, { kind: 'index', index: 6 }],
    [
      'next at the end of page 1 of 2',
      { page: 1, index: 99, count: 100, total: 150 },
      1,
      { kind: 'page', page: 2, pick: 'first' },
    ],
    ['next at the very end', { page: 2, index: 49, count: 50, total: 150 }, 1, null],
    [
      'previous at the start of page 2',
      { page: 2, index: 0, count: 50, total: 150 },
      -1,
      { kind: 'page', page: 1, pick: 'last' },
    ],
    ['previous at the very start', { page: 1, index: 0, count: 100, total: 150 }, -1, null],
    ['next with exactly one full page', { page: 1, index: 99, count: 100, total: 100 }, 1, null],
  ] as const)('%s', (_n, at, dir, expected) => {
    expect(viewerStep(at, dir)).toEqual(expected);
  });

  it('counts the position across pages', () => {
    expect(viewerPosition({ page: 2, index: 0, count: 50, total: 150 })).toBe(101);
  });
});
