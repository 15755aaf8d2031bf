import { describe, expect, it } from 'vitest';
import { lineOf, replaceAt, replacedSince } from './rowChanges';

const list = (n: number): { id: number }[] => Array.from({ length: n }, (_, id) => ({ id }));

describe('replaceAt', () => {
  it('replaces only the given positions and keeps the other items', () => {
    const rows = list(5);
    const item = { id: 2 };
    const next = replaceAt(rows, new Map([[2, item]]));
    expect(next).not.toBe(rows);
    expect(next[2]).toBe(item);
    expect(next.filter((_, i) => i !== 2)).toEqual(rows.filter((_, i) => i !== 2));
    expect(rows[2]).not.toBe(item);
  });

  it('gives the same list back when nothing changes', () => {
    const rows = list(3);
    expect(replaceAt(rows, new Map())).toBe(rows);
    expect(replaceAt(rows, new Map([[1, rows[1]!]]))).toBe(rows);
    expect(replaceAt(rows, new Map([[9, { id: 9 }]]))).toBe(rows);
  });
});

describe('replacedSince', () => {
  it('names the positions replaced over one step or several, each once', () => {
    const rows = list(10);
    const one = replaceAt(rows, new Map([[3, { id: 3 }]]));
    const two = replaceAt(one, new Map([[7, { id: 7 }]]));
    const three = replaceAt(two, new Map([[3, { id: 3 }]]));
    expect(replacedSince(rows, one)).toEqual([3]);
    expect(replacedSince(one, three)?.sort()).toEqual([3, 7]);
    expect(replacedSince(three, three)).toEqual([]);
    expect(lineOf(three)).toBe(lineOf(rows));
  });

  it.each([
    ['a list made another way', (rows: { id: number }[]) => [rows, rows.slice()]],
    ['going backwards', (rows: { id: number }[]) => [replaceAt(rows, new Map([[0, { id: 0 }]])), rows]],
    [
      'a second list made from the same version',
      (rows: { id: number }[]) => {
        replaceAt(rows, new Map([[0, { id: 0 }]]));
        return [rows, replaceAt(rows, new Map([[1, { id: 1 }]]))];
      },
    ],
  ])('is null for %s', (_name, pair) => {
    const [older, newer] = pair(list(4)) as [readonly unknown[], readonly unknown[]];
    expect(replacedSince(older, newer)).toBeNull();
  });

  it('forgets steps far enough behind, so a consumer that far back starts over', () => {
    const rows = list(2);
    let next: readonly { id: number }[] = rows;
    for (let i = 0; i < 300; i++) next = replaceAt(next, new Map([[i % 2, { id: i % 2 }]]));
    expect(replacedSince(rows, next)).toBeNull();
  });
});
