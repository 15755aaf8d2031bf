// The dashboard's one call of its own: the estate's tracked time by category.

import { callJson } from '../service/call';
import { buildQuery } from '../service/query';

export interface ActivitySummary {
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  unknownSeconds: number;
}

const WEEK_MS = 10_080 * 60_000;

/** The last seven days up to now, all machines. */
export function loadWeekActivitySummary(now: Date = new Date()): Promise<ActivitySummary> {
  const query = buildQuery([
    ['fromUtc', new Date(now.getTime() - WEEK_MS).toISOString()],
    ['toUtc', now.toISOString()],
  ]);
  return callJson<ActivitySummary>(`/api/activity/summary${query}`, {
    fallback: 'Failed to load analytics.',
  });
}
