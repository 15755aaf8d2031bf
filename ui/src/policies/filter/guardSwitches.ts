// The guard's switches as the per-machine panel shows them: a subset of the monitoring policy, with
// descriptions of their own.
import type { PolicyToggleKey } from '../../monitoring/types';
import type { Feature } from '../features';

export const GUARD_SWITCHES: readonly Feature[] = [
  {
    key: 'gitHubAccountRestriction',
    label: 'GitHub account restriction',
    description: 'Allow only the approved GitHub accounts below; every other GitHub account is blocked.',
    sensitive: false,
  },
  {
    key: 'urlFiltering',
    label: 'Website filtering',
    description: 'Apply the blocked / allowed website lists below.',
    sensitive: false,
  },
  {
    key: 'blockedApplicationReporting',
    label: 'Unauthorized app reporting',
    description: 'Report the personal apps listed below when seen running.',
    sensitive: false,
  },
  {
    key: 'deviceLockdown',
    label: 'Device lockdown',
    description: 'Enforce the lockdown app lists and boot restrictions below.',
    sensitive: true,
  },
];

export type GuardSwitchKey = Extract<
  PolicyToggleKey,
  'gitHubAccountRestriction' | 'urlFiltering' | 'blockedApplicationReporting' | 'deviceLockdown'
>;
export type GuardSwitches = Record<GuardSwitchKey, boolean>;

export function guardSwitchesOf(toggles: Record<PolicyToggleKey, boolean>): GuardSwitches {
  return {
    gitHubAccountRestriction: toggles.gitHubAccountRestriction,
    urlFiltering: toggles.urlFiltering,
    blockedApplicationReporting: toggles.blockedApplicationReporting,
    deviceLockdown: toggles.deviceLockdown,
  };
}

export function guardSwitchesDiffer(a: GuardSwitches, b: GuardSwitches): boolean {
  return GUARD_SWITCHES.some(({ key }) => a[key as GuardSwitchKey] !== b[key as GuardSwitchKey]);
}
