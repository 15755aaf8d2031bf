// The categorisation rules' calls (the activity summary read lives with the audit module).
import { callJson, callVoid } from '../service/call';
import { pathSegment } from '../service/query';
import type { CategoryRule, NewCategoryRule } from './types';

const RULES = '/api/activity-category-rules';

export function loadCategoryRules(): Promise<CategoryRule[]> {
  return callJson<CategoryRule[]>(RULES, { fallback: 'Failed to load categorisation rules.' });
}

export function createCategoryRule(rule: NewCategoryRule): Promise<unknown> {
  return callJson<unknown>(RULES, { method: 'POST', body: rule, fallback: 'Failed to create the rule.' });
}

export function deleteCategoryRule(id: string): Promise<void> {
  return callVoid(`${RULES}/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete the rule.',
  });
}
