// The tabs view's list of open machines, remembered in local storage under `kendrow.live.openTabs`.
// Storage failures are ignored: the tabs still work for the visit.

export const OPEN_TABS_KEY = 'kendrow.live.openTabs';

/** The stored ids; anything unreadable counts as an empty list. */
export function readOpenTabs(storage: Pick<Storage, 'getItem'> | null = safeLocalStorage()): string[] {
  try {
    const parsed: unknown = JSON.parse(storage?.getItem(OPEN_TABS_KEY) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return [...new Set(parsed.filter((id): id is string => typeof id === 'string'))];
  } catch {
    return [];
  }
}

export function writeOpenTabs(
  ids: readonly string[],
  storage: Pick<Storage, 'setItem'> | null = safeLocalStorage(),
): void {
  try {
    storage?.setItem(OPEN_TABS_KEY, JSON.stringify(ids));
  } catch {
    // Quota or a storage switched off: the list lives for this visit only.
  }
}

function safeLocalStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/**
 * Drops ids of machines no longer in the list; nothing is dropped while the list is still empty,
 * because then it has not arrived yet. Returns the same array when nothing changed.
 */
export function repairOpenTabs(ids: readonly string[], knownIds: readonly string[]): readonly string[] {
  if (knownIds.length === 0) return ids;
  const known = new Set(knownIds);
  const kept = ids.filter((id) => known.has(id));
  return kept.length === ids.length ? ids : kept;
}

/** The active id after a change: kept while open, else the first open one, else none. */
export function activeAfter(active: string | null, ids: readonly string[]): string | null {
  if (active !== null && ids.includes(active)) return active;
  return ids[0] ?? null;
}

/** Opening from the "Open VM" menu appends the id unless it is already open. */
export function withOpened(ids: readonly string[], id: string): readonly string[] {
  return ids.includes(id) ? ids : [...ids, id];
}
