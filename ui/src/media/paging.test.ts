import { describe, expect, it } from 'vitest';
import { keepListed, lengthText, pageStep, selectAllState } from './paging';

describe('page step', () => {
  it.each([
    [3, 0, 250, { kind: 'jump', page: 3 }],
    [3, 0, 200, { kind: 'jump', page: 2 }],
    [5, 0, 1, { kind: 'jump', page: 1 }],
    [1, 0, 0, { kind: 'show' }],
    [2, 0, 0, { kind: 'show' }],
    [1, 0, 5, { kind: 'show' }],
    [2, 40, 140, { kind: 'show' }],
  ])('page %i with %i rows of %i', (page, items, total, expected) => {
    expect(pageStep(page, items, total)).toEqual(expected);
  });
});

describe('selection', () => {
  const rows = (...ids: string[]) => ids.map((id) => ({ id }));
  it('keeps only the ids still listed after a reload', () => {
    expect([...keepListed(new Set(['a', 'b', 'gone']), rows('a', 'b', 'c'))]).toEqual(['a', 'b']);
    expect(keepListed(new Set(['a']), rows('x', 'y')).size).toBe(0);
  });
  it.each([
    [[], ['a', 'b'], false],
    [['a'], ['a', 'b'], 'mixed'],
    [['a', 'b'], ['a', 'b'], true],
    [[], [], false],
  ])('select-all of %j over %j', (selected, ids, expected) => {
    expect(selectAllState(new Set(selected), rows(...ids))).toBe(expected);
  });
});

describe('length text', () => {
  it.each([
    [3725, '1h 2m'],
    [65, '1m 5s'],
    [59.6, '1m 0s'],
    [42, '42s'],
    [-5, '0s'],
    [3600, '1h 0m'],
  ])('%f seconds', (s, text) => expect(lengthText(s)).toBe(text));
});
