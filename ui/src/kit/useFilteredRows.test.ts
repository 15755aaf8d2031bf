import { describe, expect, it, vi } from 'vitest';
import { replaceAt, replacedSince } from './rowChanges';
import { refilter } from './useFilteredRows';

interface Row {
  id: number;
  on: boolean;
}

const rows = (n: number): Row[] => Array.from({ length: n }, (_, i) => ({ id: i, on: i % 2 === 0 }));
const on = (r: Row): boolean => r.on;

describe('refilter', () => {
  it('tests only the replaced row and swaps it in place when it stays in the result', () => {
    const first = refilter(null, rows(1000), on, []);
    const next = [...first.source];
    next[10] = { id: 10, on: true };
    const test = vi.fn(on);
    const again = refilter(first, next, test, []);
    expect(test).toHaveBeenCalledTimes(1);
    expect(again.result).toHaveLength(500);
    expect(again.result[5]).toBe(next[10]);
    expect(again.result).toEqual(next.filter(on));
  });

  it('keeps the same result when the replaced row is outside it', () => {
    const first = refilter(null, rows(10), on, []);
    const next = [...first.source];
    next[3] = { id: 3, on: false };
    expect(refilter(first, next, on, []).result).toBe(first.result);
  });

  it.each([
    ['a row that enters', (next: Row[]) => (next[3] = { id: 3, on: true })],
    ['a row that leaves', (next: Row[]) => (next[4] = { id: 4, on: false })],
    ['a row added', (next: Row[]) => next.push({ id: 99, on: true })],
  ])('filters everything again for %s', (_name, change) => {
    const first = refilter(null, rows(10), on, []);
    const next = [...first.source];
    change(next);
    expect(refilter(first, next, on, []).result).toEqual(next.filter(on));
  });

  it('filters everything again when the inputs change', () => {
    const first = refilter(null, rows(10), on, ['a']);
    const off = (r: Row): boolean => !r.on;
    expect(refilter(first, first.source, off, ['b']).result).toEqual(first.source.filter(off));
  });

  it('follows a list made by replacing rows, and its result says which of its rows changed', () => {
    const first = refilter(null, rows(1000), on, []);
    const next = replaceAt(first.source, new Map([[998, { id: 998, on: true }]]));
    const again = refilter(first, next, on, []);
    expect(again.result).toEqual(next.filter(on));
    expect(replacedSince(first.result, again.result)).toEqual([499]);
  });

  it('tests only the rows of the last result when the new inputs narrow it, and everything otherwise', () => {
    const words = ['ant', 'bee', 'ante', 'cat', 'antelope'].map((name, id) => ({ id, name }));
    const has = (term: string) => (row: { name: string }) => row.name.includes(term);
    const grows = (prev: readonly unknown[], next: readonly unknown[]): boolean =>
      String(next[0]).startsWith(String(prev[0]));
    const first = refilter(null, words, has('an'), ['an'], grows);
    const test = vi.fn((row: { name: string }, _index: number) => has('ante')(row));
    const narrowed = refilter(first, words, test, ['ante'], grows);
    expect(narrowed.result.map((w) => w.name)).toEqual(['ante', 'antelope']);
    expect(test.mock.calls.map(([w, i]) => [w.name, i])).toEqual([
      ['ant', 0],
      ['ante', 2],
      ['antelope', 4],
    ]);
    // A row pushed afterwards is placed by the narrowed result's own positions.
    const pushed = replaceAt(words, new Map([[2, { id: 2, name: 'anteater' }]]));
    expect(refilter(narrowed, pushed, has('ante'), ['ante'], grows).result.map((w) => w.name)).toEqual([
      'anteater',
      'antelope',
    ]);
    const wider = vi.fn(has('a'));
    expect(refilter(narrowed, words, wider, ['a'], grows).result).toHaveLength(4);
    expect(wider).toHaveBeenCalledTimes(5);
  });
});
