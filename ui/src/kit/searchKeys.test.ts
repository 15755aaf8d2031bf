import { describe, expect, it, vi } from 'vitest';
import { replaceAt } from './rowChanges';
import { searchKeys } from './searchKeys';

interface Row {
  name: string;
}
const keyOf = vi.fn((row: Row) => row.name.toLowerCase());

describe('searchKeys', () => {
  it('builds the keys once and follows replaced rows from those rows alone', () => {
    const rows: Row[] = [{ name: 'Ada' }, { name: 'Bo' }, { name: 'Cy' }];
    expect(searchKeys(rows, keyOf)).toEqual(['ada', 'bo', 'cy']);
    expect(searchKeys(rows, keyOf)).toEqual(['ada', 'bo', 'cy']);
    expect(keyOf).toHaveBeenCalledTimes(3);
    const next = replaceAt(rows, new Map([[1, { name: 'Bea' }]]));
    expect(searchKeys(next, keyOf)).toEqual(['ada', 'bea', 'cy']);
    expect(keyOf).toHaveBeenCalledTimes(4);
    // A list made another way is keyed afresh.
    expect(searchKeys([{ name: 'Di' }], keyOf)).toEqual(['di']);
  });
});
