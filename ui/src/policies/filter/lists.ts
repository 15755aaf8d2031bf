// The eight saved fields of a web filter policy: taken from a record, and compared the two ways the
// panels compare them.
import { WEB_FILTER_LIST_KEYS, type WebFilterLists, type WebFilterPolicy } from '../types';
import { sameEntries, sameEntrySet } from './entries';

export function listsOf(policy: WebFilterPolicy): WebFilterLists {
  return {
    blockedDomains: [...policy.blockedDomains],
    allowedDomains: [...policy.allowedDomains],
    approvedGitHubOrganizations: [...policy.approvedGitHubOrganizations],
    enforcementMode: policy.enforcementMode,
    blockedApplications: [...policy.blockedApplications],
    lockdownBlockedApplications: [...policy.lockdownBlockedApplications],
    lockdownAllowedApplications: [...policy.lockdownAllowedApplications],
    lockdownDisableFirmwareBoot: policy.lockdownDisableFirmwareBoot,
  };
}

function differ(a: WebFilterLists, b: WebFilterLists, same: typeof sameEntries): boolean {
  return (
    a.enforcementMode !== b.enforcementMode ||
    a.lockdownDisableFirmwareBoot !== b.lockdownDisableFirmwareBoot ||
    WEB_FILTER_LIST_KEYS.some((key) => !same(a[key], b[key]))
  );
}

/** Global panel: order, case and repeats inside a list are no change. */
export const globalListsDiffer = (a: WebFilterLists, b: WebFilterLists): boolean =>
  differ(a, b, sameEntrySet);

/** Per-machine panel: every entry in order, exactly. */
export const machineListsDiffer = (a: WebFilterLists, b: WebFilterLists): boolean =>
  differ(a, b, sameEntries);

/** Whether the global record on the service is no longer the one the panel loaded. */
export function globalFilterChanged(loaded: WebFilterPolicy, current: WebFilterPolicy): boolean {
  return current.version !== loaded.version || machineListsDiffer(listsOf(loaded), listsOf(current));
}
