// The administrator page's fixed tables and rules: roles, statuses, tab levels, data permissions and their
// presets, and the add form's checks. Pure, so the tables are tested apart from the dialogs.
import type { ToneColour } from '../kit/Badge';
import { defaultTabLevel, type Role, type TabLevel, type TabName } from '../frame/sections';
import type { TabPermissionRecord } from './types';

export interface RoleInfo {
  value: Role;
  label: string;
  code: number;
  colour: 'purple' | 'blue' | 'grey';
  points: readonly string[];
}

export const ROLES: readonly RoleInfo[] = [
  {
    value: 'SuperAdministrator',
    label: 'Super Administrator',
    code: 0,
    colour: 'purple',
    points: [
      'View all VMs',
      'Manage administrators',
      'Access security settings',
      'Export audit logs',
      'Enable/disable controls',
    ],
  },
  {
    value: 'Administrator',
    label: 'Administrator',
    code: 1,
    colour: 'blue',
    points: ['View assigned VMs', 'Access activity logs', 'View security status'],
  },
  {
    value: 'ReadOnlyMonitor',
    label: 'Read-Only Monitor',
    code: 2,
    colour: 'grey',
    points: ['View assigned VMs only', 'No settings access'],
  },
];

export function roleInfo(role: string): RoleInfo | null {
  return ROLES.find((r) => r.value === role) ?? null;
}

export function statusPresentation(status: string): { text: string; colour: ToneColour } {
  if (status === 'Active') return { text: 'active', colour: 'green' };
  if (status === 'Disabled') return { text: 'disabled', colour: 'red' };
  if (status === 'Locked') return { text: 'locked', colour: 'amber' };
  return { text: 'unknown', colour: 'grey' };
}

export const EDITABLE_TABS: readonly { tab: TabName; label: string }[] = [
  { tab: 'LiveMonitoring', label: 'Live Monitoring' },
  { tab: 'VirtualMachines', label: 'Virtual Machines' },
  { tab: 'Employees', label: 'Employees' },
  { tab: 'Analytics', label: 'Analytics' },
  { tab: 'Logs', label: 'Activity Logs' },
  { tab: 'Administrators', label: 'Administrators' },
  { tab: 'Security', label: 'Security Center' },
  { tab: 'Settings', label: 'Settings' },
  { tab: 'Policies', label: 'Policies' },
  { tab: 'Recordings', label: 'Recordings' },
];

export const TAB_LEVELS: readonly { level: TabLevel; label: string }[] = [
  { level: 'None', label: 'None' },
  { level: 'ReadOnly', label: 'Read' },
  { level: 'ReadWrite', label: 'Read/Write' },
];

/** The level a role has on a tab that was never set: its default sections' tabs are open to it. */
export function roleDefaultLevel(role: string, tab: TabName): TabLevel {
  return defaultTabLevel(role, tab);
}

/**
 * Every editable tab with its level, in display order: the service's level when it listed the tab with a
 * known level, else the role's default. A Super Administrator holds every tab at Read/Write.
 */
export function tabLevelsForEditing(
  role: string,
  listed: readonly TabPermissionRecord[],
): { tab: TabName; label: string; level: TabLevel }[] {
  const known = new Set<string>(TAB_LEVELS.map((l) => l.level));
  return EDITABLE_TABS.map(({ tab, label }) => {
    if (role === 'SuperAdministrator') return { tab, label, level: 'ReadWrite' as TabLevel };
    const entry = listed.find((p) => p.tab === tab && known.has(p.level));
    return { tab, label, level: (entry?.level as TabLevel | undefined) ?? roleDefaultLevel(role, tab) };
  });
}

export interface CapabilityEntry {
  name: string;
  label: string;
  hint: string;
}

export interface CapabilityGroup {
  title: string;
  tone: 'danger' | 'info';
  superBlurb: string;
  blurb: string;
  entries: readonly CapabilityEntry[];
}

export const CAPABILITY_GROUPS: readonly CapabilityGroup[] = [
  {
    title: 'DATA DELETION & RETENTION',
    tone: 'danger',
    superBlurb: 'Super Administrators hold every data permission.',
    blurb: 'Not included in tab access. Grant only to administrators who should be able to delete evidence.',
    entries: [
      {
        name: 'ManageDataRetention',
        label: 'Manage data retention',
        hint: 'Turn automatic deletion on or off and change how long recordings and screenshots are kept.',
      },
      {
        name: 'DeleteRecordings',
        label: 'Delete recordings',
        hint: 'Delete screen recordings individually or in bulk, for employees this administrator can view.',
      },
      {
        name: 'DeleteScreenshots',
        label: 'Delete screenshots',
        hint: 'Delete screenshots individually, in bulk, by day or by date range, for employees this administrator can view.',
      },
      {
        name: 'DeleteMessages',
        label: 'Delete messages & conversations',
        hint: 'Delete support messages or whole conversations (the Messages page itself is available to Super Administrators).',
      },
      {
        name: 'ManageGitHubGuard',
        label: 'Manage GitHub Guard',
        hint: 'Edit the per-employee/VM "GitHub Guard & controls" panel: approved GitHub orgs, blocked websites/apps, device lockdown, and enforcement mode.',
      },
    ],
  },
  {
    title: 'TOLVANE — WEB / DNS / GITHUB CONTROL',
    tone: 'info',
    superBlurb: 'Super Administrators hold every Tolvane permission.',
    blurb:
      'Viewing, changing policy and managing GitHub access are separate grants — give each administrator only what their role needs.',
    entries: [
      {
        name: 'TolvaneView',
        label: 'View Tolvane',
        hint: 'Open the Tolvane module and see websites & apps, categories, denylist/allowlist and the current policy.',
      },
      {
        name: 'TolvaneManagePolicy',
        label: 'Manage web & category policy',
        hint: 'Block or allow websites and apps and change category rules (Websites & Apps, Categories).',
      },
      {
        name: 'TolvaneManageDenylist',
        label: 'Manage denylist',
        hint: 'Add, edit, import or remove blocked domains, and seed the default denylist.',
      },
      {
        name: 'TolvaneManageAllowlist',
        label: 'Manage allowlist',
        hint: 'Add, edit, import or remove always-allowed domains (including the high-risk bypass check).',
      },
      {
        name: 'TolvaneManageGitHub',
        label: 'Manage GitHub Access Control',
        hint: 'Approve orgs/repos and change the GitHub access mode (default-deny vs allow).',
      },
      {
        name: 'TolvaneManageGoogle',
        label: 'Manage Google Workspace',
        hint: 'Change the per-service Google Workspace decisions (Gmail, Drive, Docs, Sheets, Slides, Photos, Chat, Meet, Calendar).',
      },
      {
        name: 'TolvaneManageDlp',
        label: 'Manage File Transfer & DLP',
        hint: 'Change the attachment/upload size cap and the allowed file-type list.',
      },
      {
        name: 'TolvaneViewLogs',
        label: 'View Tolvane activity & settings',
        hint: 'See the Tolvane activity log, the summary tiles and the module settings.',
      },
      {
        name: 'TolvaneManageSettings',
        label: 'Manage Tolvane settings',
        hint: 'Change the incident-severity policy and how long Tolvane events are kept.',
      },
    ],
  },
];

const VIEWER = ['TolvaneView', 'TolvaneViewLogs'];
const OPERATOR = [
  ...VIEWER,
  'TolvaneManagePolicy',
  'TolvaneManageDenylist',
  'TolvaneManageAllowlist',
  'TolvaneManageGitHub',
  'ManageGitHubGuard',
];
const SECURITY = [
  ...OPERATOR,
  'TolvaneManageGoogle',
  'TolvaneManageDlp',
  'TolvaneManageSettings',
  'TolvaneOverride',
  'TolvaneViewAnalytics',
  'ManageDataRetention',
  'DeleteRecordings',
  'DeleteScreenshots',
  'DeleteMessages',
];

export interface Preset {
  name: string;
  tooltip: string;
  capabilities: readonly string[];
}

export const PRESETS: readonly Preset[] = [
  {
    name: 'Viewer',
    tooltip: 'Read-only: open Tolvane and read its activity. No changes, no deletion.',
    capabilities: VIEWER,
  },
  {
    name: 'Operator',
    tooltip: 'Everything Viewer can, plus day-to-day web/GitHub policy — but no deletion and no DLP/Google.',
    capabilities: OPERATOR,
  },
  {
    name: 'Security',
    tooltip: 'Everything Operator can, plus data-file controls, retention and the power to delete evidence.',
    capabilities: SECURITY,
  },
];

/** The preset whose members the set holds exactly, or null. */
export function activePreset(set: readonly string[]): string | null {
  const held = new Set(set);
  const match = PRESETS.find(
    (p) => p.capabilities.length === held.size && p.capabilities.every((c) => held.has(c)),
  );
  return match?.name ?? null;
}

/** The complete set with one switch flipped; names without a switch are kept as they are. */
export function toggledSet(set: readonly string[], name: string, on: boolean): string[] {
  const rest = set.filter((c) => c !== name);
  return on ? [...rest, name] : rest;
}

export interface AddAdministratorInput {
  displayName: string;
  email: string;
  temporaryPassword: string;
}

export type AddAdministratorErrors = Partial<Record<keyof AddAdministratorInput, string>>;

/** Every failed check at once; empty when the form may be sent. */
export function checkAddAdministrator(input: AddAdministratorInput): AddAdministratorErrors {
  const errors: AddAdministratorErrors = {};
  if (input.displayName.trim() === '') errors.displayName = 'Full name is required';
  if (input.email.trim() === '' || !input.email.includes('@')) errors.email = 'Valid email is required';
  if (input.temporaryPassword.length < 8) errors.temporaryPassword = 'Min 8 characters';
  return errors;
}

/** "3 administrators", "1 administrator". */
export function plural(n: number, word: string): string {
  return `${n} ${word}${n === 1 ? '' : 's'}`;
}
