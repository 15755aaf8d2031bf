// The dashboard's read of the estate's tracked time by category (the activity summary of the shared
// audit module), over the last seven days.

import { loadActivitySummary } from '../audit/api';
import type { ActivitySummary } from '../audit/types';

export type { ActivitySummary };

const WEEK_MS = 10_080 * 60_000;

/** The last seven days up to now, all machines. */
export function loadWeekActivitySummary(now: Date = new Date()): Promise<ActivitySummary> {
  return loadActivitySummary({
    fromUtc: new Date(now.getTime() - WEEK_MS).toISOString(),
    toUtc: now.toISOString(),
  });
}
