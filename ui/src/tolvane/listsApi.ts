// Calls of the Tolvane denylist and allowlist.
import { callJson, callVoid } from '../service/call';
import { request } from '../service/client';
import { serviceError } from '../service/errors';
import { pathSegment } from '../service/query';
import type { BypassAssessment, ImportResult, ListKind, ListRule, NewListRule } from './types';

export const HIGH_RISK_MESSAGE = 'This allow would bypass a high-risk security block.';

/** The add was refused until the administrator acknowledges the high-risk blocks it reopens. */
export class HighRiskAllowError extends Error {
  readonly assessment: BypassAssessment;

  constructor(assessment: BypassAssessment) {
    super(HIGH_RISK_MESSAGE);
    this.name = 'HighRiskAllowError';
    this.assessment = assessment;
  }
}

export function loadListRules(kind: ListKind): Promise<ListRule[]> {
  return callJson(`/api/tolvane/lists/${kind}`, { fallback: 'Failed to load the list.' });
}

/** A 409 is either the high-risk confirmation (HighRiskAllowError) or a duplicate. */
export async function addListRule(kind: ListKind, rule: NewListRule): Promise<ListRule> {
  const res = await request(`/api/tolvane/lists/${kind}`, { method: 'POST', body: JSON.stringify(rule) });
  if (res.ok) return (await res.json()) as ListRule;
  if (res.status === 409) {
    const body = (await res.json().catch(() => null)) as Record<string, unknown> | null;
    if (body?.requiresAcknowledgement === true) {
      const raw = body.assessment as Partial<BypassAssessment> | undefined;
      throw new HighRiskAllowError({ highRisk: raw?.highRisk === true, bypasses: raw?.bypasses ?? [] });
    }
    throw new Error(typeof body?.error === 'string' && body.error ? body.error : 'That rule already exists.');
  }
  throw await serviceError(res, 'Failed to add the rule.');
}

export function assessAllow(domain: string): Promise<BypassAssessment> {
  return callJson('/api/tolvane/lists/allow/assess', {
    method: 'POST',
    body: { domain },
    fallback: 'Could not check the rule.',
  });
}

export function importListRules(kind: ListKind, text: string, reason: string): Promise<ImportResult> {
  return callJson(`/api/tolvane/lists/${kind}/import`, {
    method: 'POST',
    body: reason ? { text, reason } : { text },
    fallback: 'Import failed.',
  });
}

export function setListRuleEnabled(kind: ListKind, id: string, enabled: boolean): Promise<ListRule> {
  return callJson(`/api/tolvane/lists/${kind}/${pathSegment(id)}/enabled`, {
    method: 'PATCH',
    body: { enabled },
    fallback: 'Failed to update the rule.',
  });
}

export function removeListRule(kind: ListKind, id: string): Promise<void> {
  return callVoid(`/api/tolvane/lists/${kind}/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to remove the rule.',
  });
}
