// Each row's search text, kept beside the list by position: built once per loaded list, and brought up
// to date from the rows a push replaced (which rarely change what is searched). A search then reads
// `keys[i]` for row i, with no lookup per row.
//
//   const keys = searchKeys(rows, vmSearchKey);    // `vmSearchKey` a module-level function
//   rows.filter((row, i) => keys[i].includes(term));
import { lineOf, replacedSince } from './rowChanges';

interface Kept {
  rows: readonly unknown[];
  keys: string[];
}

const kept = new WeakMap<object, Map<(row: never) => string, Kept>>();

export function searchKeys<T>(rows: readonly T[], keyOf: (row: T) => string): readonly string[] {
  const line = lineOf(rows);
  let byKey = kept.get(line);
  if (!byKey) kept.set(line, (byKey = new Map()));
  const entry = byKey.get(keyOf);
  const replaced = entry ? replacedSince(entry.rows, rows) : null;
  if (entry && replaced) {
    for (const i of replaced) entry.keys[i] = keyOf(rows[i]!);
    entry.rows = rows;
    return entry.keys;
  }
  const keys = rows.map(keyOf);
  byKey.set(keyOf, { rows, keys });
  return keys;
}
