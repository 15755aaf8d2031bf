// Where each machine sits in the estate's rows, by id. Built once per loaded list: a status push replaces
// a row in place and keeps every id where it was, so the lists made from it share the same index.
import { lineOf } from '../kit/rowChanges';

const indexes = new WeakMap<object, Map<string, number>>();

export function rowIndexById(rows: readonly { id: string }[]): ReadonlyMap<string, number> {
  const line = lineOf(rows);
  let index = indexes.get(line);
  if (!index) {
    index = new Map();
    for (let i = 0; i < rows.length; i++) index.set(rows[i]!.id, i);
    indexes.set(line, index);
  }
  return index;
}

/** The row with this id, or undefined. */
export function rowWithId<R extends { id: string }>(rows: readonly R[], id: string): R | undefined {
  const at = rowIndexById(rows).get(id);
  const row = at === undefined ? undefined : rows[at];
  return row?.id === id ? row : undefined;
}
