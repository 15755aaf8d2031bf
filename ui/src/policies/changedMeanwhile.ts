// Saves that carry no version (the global monitoring policy, the global website filter) read the record
// again first, so that a change another administrator made meanwhile is not overwritten unseen.

/** What the service holds now when it differs from what the page loaded; null when nothing changed. */
export async function changedSinceLoad<T>(
  loaded: T,
  reread: () => Promise<T>,
  differs: (loaded: T, current: T) => boolean,
): Promise<T | null> {
  const current = await reread();
  return differs(loaded, current) ? current : null;
}

/** "at <local time>" for a record's update time, or nothing when it has none. */
export function changedAt(updatedUtc: string | null | undefined): string {
  return updatedUtc ? ` at ${new Date(updatedUtc).toLocaleString()}` : '';
}
