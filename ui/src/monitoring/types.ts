// The monitoring policy record, with the service's field names.

/** The 17 switches of a monitoring policy, in the order the console shows them. */
export const POLICY_TOGGLE_KEYS = [
  'screenStreaming',
  'screenRecording',
  'nightRecording',
  'activityLogging',
  'periodicScreenshots',
  'urlFiltering',
  'gitHubAccountRestriction',
  'deviceLockdown',
  'blockedApplicationReporting',
  'audio',
  'remoteControl',
  'twoWayChat',
  'microphone',
  'antiTamper',
  'violationLockout',
  'maintenanceMode',
  'aiDailyReport',
] as const;

export type PolicyToggleKey = (typeof POLICY_TOGGLE_KEYS)[number];
export type PolicyToggles = Record<PolicyToggleKey, boolean>;

export interface MonitoringPolicy {
  toggles: PolicyToggles;
  /** 0 while never customised; rises with every saved change. */
  version: number;
  updatedUtc?: string | null;
  /** On a per-machine read: the machine's id when it has its own policy. */
  virtualMachineId?: string | null;
}

/** A machine whose policy in force has maintenance mode on. */
export interface MaintenanceEntry {
  virtualMachineId: string;
  employeeName: string;
}
