import { describe, expect, it } from 'vitest';
import { AUDIT_EVENT_TYPES, eventTypeLabel } from './eventTypes';

describe('eventTypeLabel', () => {
  it.each([
    ['AdminLoginSucceeded', 'Admin Login Succeeded'],
    ['AdminLogout', 'Admin Logout'],
    ['StreamAuthorized', 'Stream Authorized'],
    ['TolvanePolicyCreated', 'Tolvane: Policy Created'],
    ['TolvaneListImported', 'Tolvane: List Imported'],
    ['TolvaneCategoryAdded', 'Tolvane: Category Added'],
    ['SessionExpiredInactivity', 'Session Expired (Inactivity)'],
    ['FullScreenEntered', 'Full-Screen Entered'],
    ['StorageDeletionRetriesExhausted', 'Storage Deletion Retrying'],
    ['TolvaneGitHubResourceAdded', 'Tolvane: GitHub Resource Approved'],
    ['TolvaneServiceRuleSet', 'Tolvane: Service/Category Blocked or Allowed'],
    ['SecurityViolationCleared', 'Security Incident Cleared'],
    // Not in the list: shown as it arrives.
    ['SomethingNewHappened', 'SomethingNewHappened'],
    ['adminLoginSucceeded', 'adminLoginSucceeded'],
  ])('%s reads %j', (type, label) => {
    expect(eventTypeLabel(type)).toBe(label);
  });

  it('lists 66 distinct types, each with a label of words', () => {
    expect(AUDIT_EVENT_TYPES).toHaveLength(66);
    expect(new Set(AUDIT_EVENT_TYPES).size).toBe(66);
    for (const type of AUDIT_EVENT_TYPES) expect(eventTypeLabel(type)).toMatch(/ /);
  });
});
