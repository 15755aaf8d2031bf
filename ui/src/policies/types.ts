// The web filter policy, the guard status and the approved GitHub accounts, with the service's field names.

export type EnforcementMode = 'Audit' | 'Enforce';

/** The eight fields a save sends: the lists, the mode and the firmware flag. */
export interface WebFilterLists {
  blockedDomains: string[];
  allowedDomains: string[];
  approvedGitHubOrganizations: string[];
  enforcementMode: EnforcementMode;
  blockedApplications: string[];
  lockdownBlockedApplications: string[];
  lockdownAllowedApplications: string[];
  lockdownDisableFirmwareBoot: boolean;
}

export const WEB_FILTER_LIST_KEYS = [
  'blockedDomains',
  'allowedDomains',
  'approvedGitHubOrganizations',
  'blockedApplications',
  'lockdownBlockedApplications',
  'lockdownAllowedApplications',
] as const;

export type WebFilterListKey = (typeof WEB_FILTER_LIST_KEYS)[number];

/** The global policy or one machine's. The organisation token itself is never returned. */
export interface WebFilterPolicy extends WebFilterLists {
  gitHubOrgTokenConfigured: boolean;
  gitHubOrgTokenUpdatedUtc: string | null;
  /** Per machine: sent back on save; 0 while the machine has no lists of its own. */
  version: number;
  updatedUtc?: string | null;
}

/** What one machine's guard last reported. */
export interface GuardStatus {
  virtualMachineId: string;
  /** The machine has stopped reporting. */
  isStale: boolean;
  /** "None" when nothing is being blocked. */
  blockingMechanism: string;
  blockedDomainCount: number;
  /** Empty when the machine runs the mode asked for. */
  enforcementDowngradeReason: string | null;
  /** "Unauthorized" when the platform refuses the guard's credential. */
  guardLastPlatformResult: string | null;
  /** "NotInstalled" when the machine has an agent but no guard. */
  guardServiceState: string;
  /** Null when the guard is older than 1.1.50. */
  approvedGitHubLoginCount: number | null;
}

export interface ApprovedGitHubAccounts {
  /** Lower-case GitHub user names, in the order added. */
  logins: string[];
  version: number;
}

export interface ApprovedAccountsSaved {
  accounts: ApprovedGitHubAccounts;
  warnings: string[];
}
