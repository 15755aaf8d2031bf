// Service answers for the filter's tests: a web filter policy and guard statuses, with handlers that
// record what was sent.
import { http, HttpResponse } from 'msw';
import type { GuardStatus, WebFilterPolicy } from '../types';

export function filterPolicy(over: Partial<WebFilterPolicy> = {}): WebFilterPolicy {
  return {
    blockedDomains: ['reddit.com'],
    allowedDomains: [],
    approvedGitHubOrganizations: ['orvalis'],
    enforcementMode: 'Audit',
    blockedApplications: [],
    lockdownBlockedApplications: [],
    lockdownAllowedApplications: [],
    lockdownDisableFirmwareBoot: false,
    gitHubOrgTokenConfigured: false,
    gitHubOrgTokenUpdatedUtc: null,
    version: 3,
    updatedUtc: '2026-03-01T10:00:00Z',
    ...over,
  };
}

export function guardStatus(over: Partial<GuardStatus> = {}): GuardStatus {
  return {
    virtualMachineId: 'vm1',
    isStale: false,
    blockingMechanism: 'ChromePolicy',
    blockedDomainCount: 1,
    enforcementDowngradeReason: '',
    guardLastPlatformResult: 'Ok',
    guardServiceState: 'Running',
    approvedGitHubLoginCount: 1,
    ...over,
  };
}

/**
 * The global filter reads (one answer per read, the last repeating) and the statuses. `api` is the test
 * server's address maker (test/serviceServer), handed in since only test files import test/.
 */
export function globalFilterHandlers(
  api: (path: string) => string,
  reads: WebFilterPolicy[] = [filterPolicy()],
  statuses: GuardStatus[] | 'fail' = [guardStatus()],
) {
  let read = 0;
  return [
    http.get(api('/api/web-filter-policies/global'), () =>
      HttpResponse.json(reads[Math.min(read++, reads.length - 1)]),
    ),
    http.get(api('/api/guard-status'), () =>
      statuses === 'fail'
        ? HttpResponse.json({ message: 'Guard status is resting.' }, { status: 503 })
        : HttpResponse.json(statuses),
    ),
  ];
}
