// Calls of the real-time subsystem.

import { callJson } from '../service/call';
import { buildQuery } from '../service/query';
import type { BreakSummary } from './types';

/** Today's breaks per workstation: from local midnight until now. */
export function loadBreakSummary(now: Date = new Date()): Promise<BreakSummary[]> {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const query = buildQuery([
    ['fromUtc', midnight.toISOString()],
    ['toUtc', now.toISOString()],
  ]);
  return callJson<BreakSummary[]>(`/api/breaks/summary${query}`, {
    fallback: 'Failed to load the break summary.',
  });
}
