// Calls of the Tolvane named policies.
import { callJson, callVoid } from '../service/call';
import { pathSegment } from '../service/query';
import type { AssignmentRequest, NamedPolicyDetail, NamedPolicySummary, PolicyRule } from './types';

type RuleInput = Omit<PolicyRule, 'target'>;

export function loadNamedPolicies(): Promise<NamedPolicySummary[]> {
  return callJson('/api/tolvane/policies', { fallback: 'Failed to load policies.' });
}

export function loadNamedPolicy(id: string): Promise<NamedPolicyDetail> {
  return callJson(`/api/tolvane/policies/${pathSegment(id)}`, { fallback: 'Failed to load the policy.' });
}

export function createNamedPolicy(name: string, description: string, rules: RuleInput[]): Promise<void> {
  return callVoid('/api/tolvane/policies', {
    method: 'POST',
    body: { name, ...(description ? { description } : {}), rules },
    fallback: 'Failed to create the policy.',
  });
}

export function savePolicyRules(id: string, rules: RuleInput[]): Promise<void> {
  return callVoid(`/api/tolvane/policies/${pathSegment(id)}/rules`, {
    method: 'PUT',
    body: { rules },
    fallback: 'Failed to save the rules.',
  });
}

export function renameNamedPolicy(id: string, name: string, description: string): Promise<void> {
  return callVoid(`/api/tolvane/policies/${pathSegment(id)}`, {
    method: 'PUT',
    body: { name, ...(description ? { description } : {}) },
    fallback: 'Failed to rename the policy.',
  });
}

export function deleteNamedPolicy(id: string): Promise<void> {
  return callVoid(`/api/tolvane/policies/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete the policy.',
  });
}

export function assignNamedPolicy(id: string, assignment: AssignmentRequest): Promise<void> {
  return callVoid(`/api/tolvane/policies/${pathSegment(id)}/assignments`, {
    method: 'POST',
    body: assignment,
    fallback: 'Failed to assign the policy.',
  });
}

export function removePolicyAssignment(assignmentId: string): Promise<void> {
  return callVoid(`/api/tolvane/policies/assignments/${pathSegment(assignmentId)}`, {
    method: 'DELETE',
    fallback: 'Failed to remove the assignment.',
  });
}

export function seedPolicyTemplates(): Promise<{ seeded: number }> {
  return callJson('/api/tolvane/policies/templates/seed', {
    method: 'POST',
    fallback: 'Failed to seed templates.',
  });
}

export function applyPolicyTemplate(templateId: string, name: string): Promise<void> {
  return callVoid(`/api/tolvane/policies/${pathSegment(templateId)}/apply`, {
    method: 'POST',
    body: { name },
    fallback: 'Failed to apply the template.',
  });
}
