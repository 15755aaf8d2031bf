// Calls of the Tolvane module.
import { callJson, callVoid } from '../service/call';
import { buildQuery, pathSegment } from '../service/query';
import type {
  BulkRuleRequest,
  BulkRuleResult,
  CatalogCategory,
  CatalogService,
  EventPage,
  EventQuery,
  EventSummary,
  NewService,
  RetentionSetting,
  RuleRequest,
  SeedResult,
  SeverityPolicy,
} from './types';

/** Whether the Tolvane module is on; any failure counts as off. */
export async function loadTolvaneEnabled(): Promise<boolean> {
  try {
    const status = await callJson<{ enabled?: unknown }>('/api/tolvane/status', { fallback: '' });
    return status.enabled === true;
  } catch {
    return false;
  }
}

/** The module state for pages that must tell "off" from "could not be read". */
export async function loadTolvaneStatus(): Promise<{ enabled: boolean }> {
  const status = await callJson<{ enabled?: unknown }>('/api/tolvane/status', {
    fallback: 'Failed to load the Tolvane status.',
  });
  return { enabled: status.enabled === true };
}

export function loadCatalogServices(q: string, vmId: string): Promise<CatalogService[]> {
  return callJson(
    `/api/tolvane/catalog/services${buildQuery([
      ['q', q],
      ['vmId', vmId],
    ])}`,
    {
      fallback: 'Failed to load services.',
    },
  );
}

export function loadCatalogCategories(vmId: string): Promise<CatalogCategory[]> {
  return callJson(`/api/tolvane/catalog/categories${buildQuery([['vmId', vmId]])}`, {
    fallback: 'Failed to load categories.',
  });
}

export function saveCatalogRule(rule: RuleRequest): Promise<void> {
  return callVoid('/api/tolvane/catalog/rules', {
    method: 'PUT',
    body: rule,
    fallback: 'Failed to save the rule.',
  });
}

export function saveCatalogRulesBulk(request: BulkRuleRequest): Promise<BulkRuleResult> {
  return callJson('/api/tolvane/catalog/rules/bulk', {
    method: 'PUT',
    body: request,
    fallback: 'Failed to apply the rules.',
  });
}

export function clearCatalogRule(ruleId: string): Promise<void> {
  return callVoid(`/api/tolvane/catalog/rules/${pathSegment(ruleId)}`, {
    method: 'DELETE',
    fallback: 'Failed to clear the rule.',
  });
}

export function seedDefaultCatalog(): Promise<SeedResult> {
  return callJson('/api/tolvane/catalog/seed-defaults', {
    method: 'POST',
    fallback: 'Could not load the catalog.',
  });
}

export function saveCustomService(service: NewService): Promise<void> {
  return callVoid('/api/tolvane/catalog/services', {
    method: 'PUT',
    body: service,
    fallback: 'Failed to save the service.',
  });
}

export function removeCustomService(key: string): Promise<void> {
  return callVoid(`/api/tolvane/catalog/services/${pathSegment(key)}`, {
    method: 'DELETE',
    fallback: 'Failed to remove the service.',
  });
}

export function addCustomCategory(name: string): Promise<void> {
  return callVoid('/api/tolvane/catalog/categories', {
    method: 'POST',
    body: { name },
    fallback: 'Failed to add the category.',
  });
}

export function loadTolvaneEvents(query: EventQuery): Promise<EventPage> {
  const params = buildQuery([
    ['vmId', query.vmId],
    ['kind', query.kind],
    ['result', query.result],
    ['minSeverity', query.minSeverity],
    ['q', query.q],
    ['page', query.page],
    ['pageSize', query.pageSize],
  ]);
  return callJson(`/api/tolvane/events${params}`, { fallback: 'Failed to load Tolvane events.' });
}

export function loadEventSummary(vmId?: string): Promise<EventSummary> {
  return callJson(`/api/tolvane/events/summary${buildQuery([['vmId', vmId]])}`, {
    fallback: 'Failed to load the summary.',
  });
}

export function loadSeverityPolicy(): Promise<SeverityPolicy> {
  return callJson('/api/tolvane/settings/severity', { fallback: 'Failed to load the severity policy.' });
}

export function saveSeverityPolicy(policy: SeverityPolicy): Promise<SeverityPolicy> {
  return callJson('/api/tolvane/settings/severity', {
    method: 'PUT',
    body: policy,
    fallback: 'Failed to save the severity policy.',
  });
}

export function loadRetention(): Promise<RetentionSetting> {
  return callJson('/api/tolvane/settings/retention', { fallback: 'Failed to load the retention setting.' });
}

export function saveRetention(days: number): Promise<void> {
  return callVoid('/api/tolvane/settings/retention', {
    method: 'PUT',
    body: { days },
    fallback: 'Failed to save the retention setting.',
  });
}
