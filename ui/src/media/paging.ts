// Paging and selection rules of the media lists.
import { MEDIA_PAGE_SIZE } from './api';

export function lastPage(total: number): number {
  return Math.max(1, Math.ceil(total / MEDIA_PAGE_SIZE));
}

/**
 * After a page arrives: an empty page past the end (its rows were deleted) jumps to the last page that
 * has rows; otherwise the page is shown.
 */
export function pageStep(
  page: number,
  items: number,
  total: number,
): { kind: 'show' } | { kind: 'jump'; page: number } {
  if (items === 0 && total > 0 && page > 1) return { kind: 'jump', page: lastPage(total) };
  return { kind: 'show' };
}

/** The selection kept after a load: only ids still listed, so the count never names rows that are gone. */
export function keepListed(selected: ReadonlySet<string>, items: readonly { id: string }[]): Set<string> {
  const listed = new Set(items.map((i) => i.id));
  return new Set([...selected].filter((id) => listed.has(id)));
}

/** The select-all box: checked when every row is selected, mixed when some are. */
export function selectAllState(
  selected: ReadonlySet<string>,
  items: readonly { id: string }[],
): boolean | 'mixed' {
  const on = items.filter((i) => selected.has(i.id)).length;
  if (items.length > 0 && on === items.length) return true;
  return on > 0 ? 'mixed' : false;
}

/** Ticks or unticks a group of rows. */
export function toggleIds(selected: ReadonlySet<string>, ids: readonly string[], on: boolean): Set<string> {
  const next = new Set(selected);
  ids.forEach((id) => (on ? next.add(id) : next.delete(id)));
  return next;
}

/** Recording length: "1h 2m", "1m 5s", "42s". */
export function lengthText(seconds: number): string {
  const total = Math.max(0, Math.round(Number.isFinite(seconds) ? seconds : 0));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  if (h > 0) return `${h}h ${m}m`;
  if (m > 0) return `${m}m ${s}s`;
  return `${s}s`;
}
