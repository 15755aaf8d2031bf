import { callJson } from '../service/call';
import { request } from '../service/client';
import { apiError } from '../service/errors';
import type { DeletionImpact, RetentionKind, RetentionOverview } from './types';

export function loadRetentionOverview(): Promise<RetentionOverview> {
  return callJson('/api/data-retention', { fallback: 'Failed to load retention settings.', errors: 'api' });
}

export type PolicySaveAnswer = { saved: true } | { saved: false; impact: DeletionImpact; message: string };

/**
 * A 409 is not an error here: it carries the impact that needs the administrator's confirmation.
 * `confirmedCount` is the eligible count the administrator confirmed (null before any confirmation):
 * the service answers 409 again when it would now delete a different number.
 */
export async function saveRetentionPolicy(
  kind: RetentionKind,
  enabled: boolean,
  hours: number,
  confirmedCount: number | null,
): Promise<PolicySaveAnswer> {
  const fallback = 'Failed to save the retention policy.';
  const body =
    confirmedCount === null
      ? { enabled, hours, confirmImmediateDeletion: false }
      : { enabled, hours, confirmImmediateDeletion: true, expectedCount: confirmedCount };
  const res = await request(`/api/data-retention/${kind}`, { method: 'PUT', body: JSON.stringify(body) });
  if (res.status === 409) {
    const body = (await res.json().catch(() => ({}))) as { impact?: DeletionImpact; message?: string };
    if (body.impact) return { saved: false, impact: body.impact, message: body.message ?? '' };
  }
  if (!res.ok) throw await apiError(res, fallback);
  return { saved: true };
}
