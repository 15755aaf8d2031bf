// Calls of the web filter policies, the organisation tokens, the approved GitHub accounts and the guard
// status.
import { callJson } from '../../service/call';
import { ApiError } from '../../service/errors';
import { pathSegment } from '../../service/query';
import type {
  ApprovedAccountsSaved,
  ApprovedGitHubAccounts,
  GuardStatus,
  WebFilterLists,
  WebFilterPolicy,
} from '../types';

const GLOBAL = '/api/web-filter-policies/global';
const vmPath = (vmId: string): string => `/api/web-filter-policies/vm/${pathSegment(vmId)}`;

export function loadGlobalFilter(): Promise<WebFilterPolicy> {
  return callJson<WebFilterPolicy>(GLOBAL, { fallback: 'Failed to load the website filter.' });
}

/** No version: the global filter is last write wins. */
export function saveGlobalFilter(lists: WebFilterLists): Promise<WebFilterPolicy> {
  return callJson<WebFilterPolicy>(GLOBAL, {
    method: 'PUT',
    body: lists,
    fallback: 'Failed to update the website filter.',
  });
}

export function loadMachineFilter(vmId: string): Promise<WebFilterPolicy> {
  return callJson<WebFilterPolicy>(vmPath(vmId), {
    fallback: "Failed to load this machine's website filter.",
  });
}

/** With the version read; a stale one answers 409, raised as `ApiError`. */
export function saveMachineFilter(
  vmId: string,
  lists: WebFilterLists,
  version: number,
): Promise<WebFilterPolicy> {
  return callJson<WebFilterPolicy>(vmPath(vmId), {
    method: 'PUT',
    body: { ...lists, version },
    fallback: "Failed to update this machine's website filter.",
    errors: 'api',
  });
}

/** The two token calls of one policy: the global one, or a machine's. */
export interface TokenCalls {
  save: (token: string) => Promise<WebFilterPolicy>;
  clear: () => Promise<WebFilterPolicy>;
}

function tokenCalls(base: string): TokenCalls {
  return {
    save: (token) =>
      callJson<WebFilterPolicy>(`${base}/github-org-token`, {
        method: 'PUT',
        body: { token },
        fallback: 'Failed to save the GitHub org token.',
      }),
    clear: () =>
      callJson<WebFilterPolicy>(`${base}/github-org-token`, {
        method: 'DELETE',
        fallback: 'Failed to clear the GitHub org token.',
      }),
  };
}

export const globalTokenCalls: TokenCalls = tokenCalls(GLOBAL);
export const machineTokenCalls = (vmId: string): TokenCalls => tokenCalls(vmPath(vmId));

export function loadApprovedAccounts(vmId: string): Promise<ApprovedGitHubAccounts> {
  return callJson<ApprovedGitHubAccounts>(`${vmPath(vmId)}/github-accounts`, {
    fallback: "Failed to load this machine's approved GitHub accounts.",
  });
}

export function saveApprovedAccounts(
  vmId: string,
  logins: readonly string[],
  version: number,
): Promise<ApprovedAccountsSaved> {
  return callJson<ApprovedAccountsSaved>(`${vmPath(vmId)}/github-accounts`, {
    method: 'PUT',
    body: { logins, version },
    fallback: 'Failed to save the approved GitHub accounts.',
    errors: 'api',
  });
}

export function loadGuardStatuses(): Promise<GuardStatus[]> {
  return callJson<GuardStatus[]>('/api/guard-status', { fallback: 'Failed to load guard status.' });
}

/** One machine's status; null when it has not reported (404). */
export async function loadMachineGuardStatus(vmId: string): Promise<GuardStatus | null> {
  try {
    return await callJson<GuardStatus>(`/api/guard-status/${pathSegment(vmId)}`, {
      fallback: "Failed to load this machine's guard status.",
      errors: 'api',
    });
  } catch (caught) {
    if (caught instanceof ApiError && caught.status === 404) return null;
    throw caught;
  }
}
