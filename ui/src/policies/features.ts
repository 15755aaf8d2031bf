// The switches of a monitoring policy as the console shows them: five groups in a fixed order, with
// labels, descriptions and the sensitive mark; and the counts and comparisons the editors make.
import type { PolicyToggleKey, PolicyToggles } from '../monitoring/types';
import { POLICY_TOGGLE_KEYS } from '../monitoring/types';

export interface Feature {
  key: PolicyToggleKey;
  label: string;
  description: string;
  sensitive: boolean;
}

export interface FeatureGroup {
  title: string;
  features: readonly Feature[];
}

export const FEATURE_GROUPS: readonly FeatureGroup[] = [
  {
    title: 'Screen monitoring',
    features: [
      {
        key: 'screenStreaming',
        label: 'Live screen streaming',
        description: 'Real-time view of the employee screen in the monitoring grid.',
        sensitive: false,
      },
      {
        key: 'screenRecording',
        label: 'Screen recording',
        description:
          'Record 2-minute clips every 12 minutes to storage for later review. Stops nightly 9:00 PM – 2:00 AM Eastern unless Night recording is on.',
        sensitive: false,
      },
      {
        key: 'nightRecording',
        label: 'Night recording (9 PM – 2 AM Eastern)',
        description:
          'Keep recording through the nightly no-recording window. Off by default; only applies while Screen recording is on.',
        sensitive: false,
      },
      {
        key: 'activityLogging',
        label: 'Activity logging',
        description: 'Track the active application and website, with time spent.',
        sensitive: false,
      },
      {
        key: 'periodicScreenshots',
        label: 'Periodic screenshots',
        description: 'Capture labelled task screenshots that feed the daily report.',
        sensitive: false,
      },
    ],
  },
  {
    title: 'Access & device control',
    features: [
      {
        key: 'urlFiltering',
        label: 'URL / website filtering',
        description:
          'Block the listed websites in every Chromium browser. Allowed entries are exceptions underneath a broader block, not a permit-list.',
        sensitive: false,
      },
      {
        key: 'gitHubAccountRestriction',
        label: 'GitHub account restriction',
        description: 'Allow only approved Orvalis GitHub identities.',
        sensitive: false,
      },
      {
        key: 'deviceLockdown',
        label: 'Device lockdown',
        description:
          'Stop the listed applications from launching, and optionally close the in-Windows routes to firmware and recovery settings. Does not lock the BIOS itself.',
        sensitive: true,
      },
      {
        key: 'blockedApplicationReporting',
        label: 'Unauthorized app reporting',
        description: 'Report personal apps seen running. Off pauses reporting without clearing the list.',
        sensitive: false,
      },
    ],
  },
  {
    title: 'Two-way interaction',
    features: [
      {
        key: 'audio',
        label: 'Audio channel',
        description:
          "Owner can speak to, and listen to, the employee. Also needs the employee's consent — this toggle alone does nothing.",
        sensitive: true,
      },
      {
        key: 'remoteControl',
        label: 'Remote screen control',
        description:
          "Take over the cursor and keyboard, much as a remote-desktop session would. Also needs the employee's consent — this toggle alone does nothing.",
        sensitive: true,
      },
      {
        key: 'twoWayChat',
        label: 'Two-way text chat',
        description:
          'Type messages to the employee, who sees a chat window on their machine and can type back. No microphone.',
        sensitive: false,
      },
      {
        key: 'microphone',
        label: 'Microphone voice call',
        description:
          "Opens the employee's microphone during a call they join. Also needs the employee's consent AND recorded legal sign-off — this toggle alone does nothing.",
        sensitive: true,
      },
    ],
  },
  {
    title: 'Protection',
    features: [
      {
        key: 'antiTamper',
        label: 'Anti-tamper protection',
        description: 'Alert on, and resist, agent-removal attempts.',
        sensitive: false,
      },
      {
        key: 'violationLockout',
        label: 'Violation lockout',
        description: 'Full-screen policy notice on personal-account access.',
        sensitive: false,
      },
      {
        key: 'maintenanceMode',
        label: 'Maintenance mode (release lock)',
        description:
          'Turn ON to release a stuck tamper lock and let an admin work on this machine without being locked out; new locks are suppressed while on. Turn OFF to resume protection. The machine must still be online for this to reach it.',
        sensitive: true,
      },
    ],
  },
  {
    title: 'Intelligence',
    features: [
      {
        key: 'aiDailyReport',
        label: 'AI end-of-day report',
        description: "Summarise each employee's tasks, sites and apps.",
        sensitive: false,
      },
    ],
  },
];

/** Every switch but maintenance mode: what "capabilities enabled" counts. */
export const COUNTED_KEYS: readonly PolicyToggleKey[] = POLICY_TOGGLE_KEYS.filter(
  (k) => k !== 'maintenanceMode',
);

export function capabilityCount(toggles: PolicyToggles): { on: number; total: number; percent: number } {
  const on = COUNTED_KEYS.filter((k) => toggles[k] === true).length;
  return { on, total: COUNTED_KEYS.length, percent: Math.round((on / COUNTED_KEYS.length) * 100) };
}

/** Whether any of the 17 switches differs (maintenance mode included). */
export function togglesDiffer(a: PolicyToggles, b: PolicyToggles): boolean {
  return POLICY_TOGGLE_KEYS.some((k) => a[k] !== b[k]);
}

/** Saving with maintenance mode on while a protection that it suspends is also on asks first. */
export function needsMaintenanceWarning(toggles: PolicyToggles): boolean {
  return toggles.maintenanceMode && (toggles.antiTamper || toggles.violationLockout);
}

/** The 17 switches only, whatever else a record carried, so a save sends exactly them. */
export function onlyToggles(toggles: PolicyToggles): PolicyToggles {
  return Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, toggles[k] === true])) as PolicyToggles;
}

export const MACHINE_MAINTENANCE_WARNING =
  'Maintenance mode is ON. It releases any tamper lock on this machine and suppresses new ones, so Anti-Tamper / Violation lockout will NOT protect it while maintenance mode stays on. Save anyway?';

/** The global policy reaches every machine without its own policy, so its warning speaks of them all. */
export const GLOBAL_MAINTENANCE_WARNING =
  'Maintenance mode is ON. It releases any tamper lock on every machine that follows the global default and suppresses new ones, so Anti-Tamper / Violation lockout will NOT protect those machines while maintenance mode stays on. Save anyway?';
