// Filtering a long list again after one of its rows changed. A pushed change replaces one row object and
// keeps the others (structural sharing), so only the replaced objects are tested: while none of them
// enters or leaves the result, the result keeps its order and only the changed objects are swapped in.
//
//   const shown = useFilteredRows(rows, (row) => row.status === filter, [filter]);
//
// A search that only grows (typing "en" after "e") can only narrow the result: with `narrows` saying
// when new inputs keep to the old result, only the rows of the old result are tested again.
import { useMemo, useRef } from 'react';
import { replaceAt, replacedSince } from './rowChanges';

export interface Filtered<T> {
  source: readonly T[];
  inputs: readonly unknown[];
  result: readonly T[];
  /** For each source index, its index in the result, or -1. */
  positions: Int32Array;
  /** For each result index, its source index. */
  from: Int32Array;
}

/** Whether a row is kept; `index` is its place in the source list. */
export type RowTest<T> = (row: T, index: number) => boolean;

/** Whether rows that pass with `next` inputs always passed with `prev` ones. */
export type Narrows = (prev: readonly unknown[], next: readonly unknown[]) => boolean;

/** Tests the rows at `candidates` (source indices in order), or every row. */
function filterAll<T>(
  rows: readonly T[],
  test: RowTest<T>,
  inputs: readonly unknown[],
  candidates?: Int32Array,
): Filtered<T> {
  const positions = new Int32Array(rows.length).fill(-1);
  const result: T[] = [];
  const from: number[] = [];
  const consider = (i: number): void => {
    const row = rows[i]!;
    if (!test(row, i)) return;
    positions[i] = result.push(row) - 1;
    from.push(i);
  };
  if (candidates) candidates.forEach(consider);
  else for (let i = 0; i < rows.length; i++) consider(i);
  return { source: rows, inputs, result, positions, from: Int32Array.from(from) };
}

const sameInputs = (a: readonly unknown[], b: readonly unknown[]): boolean =>
  a.length === b.length && a.every((v, i) => Object.is(v, b[i]));

/** The filter of `rows`, reusing `prev` when only some row objects were replaced in place. */
export function refilter<T>(
  prev: Filtered<T> | null,
  rows: readonly T[],
  test: RowTest<T>,
  inputs: readonly unknown[],
  narrows?: Narrows,
): Filtered<T> {
  if (!prev || prev.source.length !== rows.length) return filterAll(rows, test, inputs);
  if (!sameInputs(prev.inputs, inputs)) {
    const narrower = prev.source === rows && narrows?.(prev.inputs, inputs);
    return filterAll(rows, test, inputs, narrower ? prev.from : undefined);
  }
  if (prev.source === rows) return prev;
  const changed = new Map<number, T>();
  const check = (i: number): boolean => {
    const row = rows[i]!;
    if (row === prev.source[i]) return true;
    const at = prev.positions[i]!;
    // A row that enters or leaves the result moves the others: filter the whole list.
    if (at >= 0 !== test(row, i)) return false;
    if (at >= 0) changed.set(at, row);
    return true;
  };
  // Lists made by replacing rows say which ones; any other list of the same length is compared whole.
  const replaced = replacedSince(prev.source, rows);
  const kept = replaced ? replaced.every(check) : rows.every((_, i) => check(i));
  if (!kept) return filterAll(rows, test, inputs);
  // The result changes the same way, so what follows it can follow from the replaced rows too.
  return {
    source: rows,
    inputs,
    result: replaceAt(prev.result, changed),
    positions: prev.positions,
    from: prev.from,
  };
}

/** `rows.filter(test)`, recomputed for changed inputs, and only for the changed rows after a push. */
export function useFilteredRows<T>(
  rows: readonly T[],
  test: RowTest<T>,
  inputs: readonly unknown[],
  narrows?: Narrows,
): readonly T[] {
  const last = useRef<Filtered<T> | null>(null);
  return useMemo(() => {
    last.current = refilter(last.current, rows, test, inputs, narrows);
    return last.current.result;
    // `test` and `narrows` are described by `inputs`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [rows, ...inputs]);
}
