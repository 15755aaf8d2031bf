import { describe, expect, it } from 'vitest';
import {
  activeAfter,
  OPEN_TABS_KEY,
  readOpenTabs,
  repairOpenTabs,
  withOpened,
  writeOpenTabs,
} from './openTabs';

const storageWith = (value: string | null): Pick<Storage, 'getItem'> => ({ getItem: () => value });

describe('remembered tabs', () => {
  it.each([
    ['["a","b"]', ['a', 'b']],
    ['["a","a",3,null,"b"]', ['a', 'b']],
    ['{"a":1}', []],
    ['not json', []],
    [null, []],
  ])('%s reads as %j', (stored, ids) => {
    expect(readOpenTabs(storageWith(stored))).toEqual(ids);
  });

  it('a storage that throws reads as empty and refuses writes quietly', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('quota');
      },
    };
    expect(readOpenTabs(broken)).toEqual([]);
    expect(() => writeOpenTabs(['a'], broken)).not.toThrow();
  });

  it('writes the list as JSON under its key', () => {
    const written: [string, string][] = [];
    writeOpenTabs(['x', 'y'], { setItem: (k, v) => void written.push([k, v]) });
    expect(written).toEqual([[OPEN_TABS_KEY, '["x","y"]']]);
  });
});

describe('tab list repair', () => {
  it.each([
    [['a', 'b', 'gone'], [], ['a', 'b', 'gone']], // list not loaded yet: nothing dropped
    [
      ['a', 'b', 'gone'],
      ['a', 'b', 'c'],
      ['a', 'b'],
    ],
    [['gone'], ['a'], []],
  ])('%j against %j keeps %j', (ids, known, kept) => {
    expect(repairOpenTabs(ids, known)).toEqual(kept);
  });

  it('returns the same list when nothing is dropped, so nothing is written again', () => {
    const ids = ['a'];
    expect(repairOpenTabs(ids, ['a', 'b'])).toBe(ids);
  });

  it.each([
    [null, ['a', 'b'], 'a'],
    ['b', ['a', 'b'], 'b'],
    ['closed', ['c', 'd'], 'c'], // the active tab was closed: the first remaining one
    ['a', [], null], // closing the last
  ])('active %s among %j → %s', (active, ids, next) => {
    expect(activeAfter(active, ids)).toBe(next);
  });

  it('opening appends once', () => {
    expect(withOpened(['a'], 'b')).toEqual(['a', 'b']);
    expect(withOpened(['a', 'b'], 'a')).toEqual(['a', 'b']);
  });
});
