// Lists that change by replacing items in place (a status push replaces one row of ten thousand). A list
// made by `replaceAt` remembers which positions it replaced, so whatever was computed over an older
// list of the same line (counts, a filter, an index by id) is brought up to date from those positions
// alone instead of going over every item again.
//
//   const next = replaceAt(rows, new Map([[17, changedRow]]));
//   replacedSince(rows, next);   // [17]; null when `next` did not come from `rows` this way
//   lineOf(rows) === lineOf(next) // one key for what stays true across replacements (positions, ids)

interface Line {
  /** Positions replaced by each version after `base`: log[0] made version base + 1. */
  log: (readonly number[])[];
  base: number;
}

interface Member {
  line: Line;
  version: number;
}

const members = new WeakMap<readonly unknown[], Member>();

/** Versions remembered per line; a consumer further behind than this starts over. */
const KEEP = 256;

function memberOf(list: readonly unknown[]): Member {
  let member = members.get(list);
  if (!member) {
    member = { line: { log: [], base: 0 }, version: 0 };
    members.set(list, member);
  }
  return member;
}

/** One object per line of lists: the same for a list and every list `replaceAt` made from it. */
export function lineOf(list: readonly unknown[]): object {
  return memberOf(list).line;
}

/** `list` with the given positions replaced; `list` itself when nothing changes. */
export function replaceAt<T>(list: readonly T[], changes: ReadonlyMap<number, T>): readonly T[] {
  const at: number[] = [];
  let next: T[] | null = null;
  for (const [i, item] of changes) {
    if (i < 0 || i >= list.length || list[i] === item) continue;
    next ??= list.slice();
    next[i] = item;
    at.push(i);
  }
  if (!next) return list;
  const from = memberOf(list);
  const { line } = from;
  if (from.version !== line.base + line.log.length) {
    // Made from an older version a second time (a state updater run twice): a line of its own.
    members.set(next, { line: { log: [], base: 0 }, version: 0 });
    return next;
  }
  line.log.push(at);
  if (line.log.length > KEEP) {
    line.log.shift();
    line.base++;
  }
  members.set(next, { line, version: from.version + 1 });
  return next;
}

/**
 * The positions replaced between `older` and `newer` (each once), when `newer` was made from `older` by
 * `replaceAt` alone, directly or in several steps; null otherwise (start over).
 */
export function replacedSince(older: readonly unknown[], newer: readonly unknown[]): number[] | null {
  if (older === newer) return [];
  const a = members.get(older);
  const b = members.get(newer);
  if (!a || !b || a.line !== b.line || b.version < a.version || a.version < b.line.base) return null;
  const { log, base } = b.line;
  if (b.version === a.version + 1) return [...log[b.version - base - 1]!];
  const at = new Set<number>();
  for (let v = a.version + 1; v <= b.version; v++) for (const i of log[v - base - 1]!) at.add(i);
  return [...at];
}
