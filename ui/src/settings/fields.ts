// The settings the console shows, with their labels, controls and hints, and the rules of the card:
// which entries may be edited, which keys changed, and what the machine banner says.
import type { SettingEntry } from './types';

export type FieldControl =
  { kind: 'number' } | { kind: 'time' } | { kind: 'select'; options: readonly string[] } | { kind: 'switch' };

export interface FieldRule {
  key: string;
  label: string;
  control: FieldControl;
  hint: string;
  /** Stored by the service but not acted on yet. */
  notEnforced?: boolean;
}

const number: FieldControl = { kind: 'number' };
const time: FieldControl = { kind: 'time' };
const sw: FieldControl = { kind: 'switch' };

export const FIELDS: readonly FieldRule[] = [
  {
    key: 'Capture.ScreenshotIntervalSeconds',
    label: 'Screenshot Interval (seconds)',
    control: number,
    hint: 'How often the agent takes a screenshot (1 = every second). An unchanged screen is not stored again. Agents 1.1.51+.',
  },
  {
    key: 'Recording.SegmentMinutes',
    label: 'Recording Segment (minutes)',
    control: number,
    hint: 'Length of each recording clip; a new clip starts right after (default 5). Agents 1.1.51+.',
  },
  {
    key: 'Recording.PauseMinutes',
    label: 'Recording Pause (minutes)',
    control: number,
    hint: 'Idle gap after a segment before the next one. 0 records continuously.',
  },
  {
    key: 'Recording.BlackoutStart',
    label: 'Recording Blackout Start',
    control: time,
    hint: "Stored recording stops from this time (machine's Eastern day).",
  },
  {
    key: 'Recording.BlackoutEnd',
    label: 'Recording Blackout End',
    control: time,
    hint: 'Stored recording resumes at this time.',
  },
  {
    key: 'Media.RetentionHours',
    label: 'Media Retention (hours)',
    control: number,
    hint: "How long this machine's recordings and screenshots are kept. Set per machine; the fleet value is Storage & Retention below.",
  },
  {
    key: 'Streaming.DefaultQuality',
    label: 'Default Streaming Quality',
    control: { kind: 'select', options: ['Thumbnail', 'Low', 'Balanced', 'High', 'Native'] },
    hint: 'Quality a live-view session opens at when none is chosen.',
  },
  {
    key: 'Heartbeat.DegradedSeconds',
    label: 'Heartbeat Degraded After (seconds)',
    control: number,
    hint: 'Silence after which a machine is marked Reconnecting.',
  },
  {
    key: 'Heartbeat.OfflineSeconds',
    label: 'Heartbeat Offline After (seconds)',
    control: number,
    hint: 'Silence after which a machine is marked Offline.',
  },
  {
    key: 'Notification.CornerPlacement',
    label: 'Employee Notification Placement',
    control: { kind: 'select', options: ['TopLeft', 'TopRight', 'BottomLeft', 'BottomRight'] },
    hint: "Corner for the Monitoring Active indicator on the employee's screen.",
  },
  {
    key: 'Update.Channel',
    label: 'Update Channel',
    control: { kind: 'select', options: ['Development', 'Pilot', 'Production'] },
    hint: 'Release channel the agent tracks for self-update. Set one machine to Pilot to trial a build.',
  },
  {
    key: 'Session.TimeoutMinutes',
    label: 'Session Timeout (minutes)',
    control: number,
    hint: 'Intended idle sign-out window for administrators.',
    notEnforced: true,
  },
  {
    key: 'Audit.RetentionDays',
    label: 'Audit Log Retention (days)',
    control: number,
    hint: 'Audit events older than this are swept automatically.',
  },
  {
    key: 'Security.SoftwareApproval',
    label: 'Hold new installs for approval',
    control: sw,
    hint: 'When on, a new software install on a monitored computer is held behind a wait screen until an administrator approves it. On computers where the employee is a local administrator, the install is detected and reported but not held (they can bypass a lock).',
  },
  {
    key: 'Security.SoftwareApprovalTimeoutMinutes',
    label: 'Approval timeout (minutes)',
    control: number,
    hint: 'How long a held install waits for an administrator before it is automatically denied.',
  },
  {
    key: 'Security.SoftwareInventory',
    label: 'Report installed apps',
    control: sw,
    hint: 'When on, each computer reports the apps installed on it, and the daily report shows what was newly installed.',
  },
];

const BY_KEY = new Map(FIELDS.map((f) => [f.key, f]));

export function fieldRule(key: string): FieldRule | undefined {
  return BY_KEY.get(key);
}

/** Where the card's edits go: the organisation, or one machine. */
export type SettingsTarget = { kind: 'global' } | { kind: 'vm'; vmId: string };

/** The entries the console knows, grouped by the service's group in order of first appearance. */
export function groupEntries(entries: readonly SettingEntry[]): { group: string; entries: SettingEntry[] }[] {
  const groups: { group: string; entries: SettingEntry[] }[] = [];
  for (const entry of entries) {
    if (!BY_KEY.has(entry.key)) continue;
    let g = groups.find((x) => x.group === entry.group);
    if (!g) groups.push((g = { group: entry.group, entries: [] }));
    g.entries.push(entry);
  }
  return groups;
}

export function isEditable(entry: SettingEntry, target: SettingsTarget, superAdmin: boolean): boolean {
  if (!superAdmin) return false;
  return target.kind === 'global' ? entry.overrideOnly !== true : entry.overridable === true;
}

export const isOverridden = (entry: SettingEntry): boolean => entry.source === 'Vm';

/** The editable, shown entries whose edited value differs from the loaded one. */
export function changedKeys(
  entries: readonly SettingEntry[],
  edits: Readonly<Record<string, string>>,
  target: SettingsTarget,
  superAdmin: boolean,
): string[] {
  return entries
    .filter((e) => BY_KEY.has(e.key) && isEditable(e, target, superAdmin))
    .filter((e) => (edits[e.key] ?? e.value) !== e.value)
    .map((e) => e.key);
}

/** The edited values reset to what was loaded. */
export function editsFrom(entries: readonly SettingEntry[]): Record<string, string> {
  return Object.fromEntries(entries.map((e) => [e.key, e.value]));
}

/** Every own value of the machine, shown or not: the banner speaks of the machine, not of the card. */
export function overrideCount(entries: readonly SettingEntry[]): number {
  return entries.filter(isOverridden).length;
}

/** The text of the small button that drops a machine's own value. */
export function clearLabel(entry: SettingEntry): string {
  return `Clear · inherit ${entry.globalValue ? entry.globalValue : 'default'}`;
}

/** The target selector's text for one machine. */
export function machineLabel(m: { name: string; employeeName?: string | null }): string {
  const who = (m.employeeName ?? '').trim();
  return who ? `${who} · ${m.name}` : m.name;
}
