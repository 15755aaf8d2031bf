// The console's sections, who may open them, and how a section maps to the address.
// Pure data and functions: the sidebar, the address sync and the "stay on an allowed section"
// rule all read from here, so the three can never disagree.

export type SectionId =
  | 'dashboard'
  | 'live'
  | 'vms'
  | 'employees'
  | 'messages'
  | 'recordings'
  | 'screenshots'
  | 'security'
  | 'logs'
  | 'analytics'
  | 'admins'
  | 'policies'
  | 'tolvane'
  | 'settings';

export type Role = 'SuperAdministrator' | 'Administrator' | 'ReadOnlyMonitor';

export type TabName =
  | 'LiveMonitoring'
  | 'VirtualMachines'
  | 'Employees'
  | 'Analytics'
  | 'Logs'
  | 'Administrators'
  | 'Security'
  | 'Settings'
  | 'Policies'
  | 'Recordings';

export type TabLevel = 'None' | 'ReadOnly' | 'ReadWrite';

const TAB_LEVELS: readonly string[] = ['None', 'ReadOnly', 'ReadWrite'];

export interface TabPermission {
  tab: TabName;
  level: TabLevel;
}

export interface SectionInfo {
  id: SectionId;
  label: string;
  /** The tab permission that can hide the section; null when none applies. */
  tab: TabName | null;
  /** Roles whose default set holds the section. */
  roles: readonly Role[];
}

const ALL: readonly Role[] = ['SuperAdministrator', 'Administrator', 'ReadOnlyMonitor'];
const MANAGERS: readonly Role[] = ['SuperAdministrator', 'Administrator'];
const SUPER: readonly Role[] = ['SuperAdministrator'];

/** Sidebar order. */
export const SECTIONS: readonly SectionInfo[] = [
  { id: 'dashboard', label: 'Dashboard', tab: null, roles: MANAGERS },
  { id: 'live', label: 'Live Monitoring', tab: 'LiveMonitoring', roles: MANAGERS },
  { id: 'vms', label: 'Virtual Machines', tab: 'VirtualMachines', roles: SUPER },
  { id: 'employees', label: 'Employees', tab: 'Employees', roles: ALL },
  { id: 'messages', label: 'Messages', tab: null, roles: SUPER },
  { id: 'recordings', label: 'Recordings', tab: 'Recordings', roles: ALL },
  { id: 'screenshots', label: 'Screenshots', tab: null, roles: ALL },
  { id: 'security', label: 'Security Center', tab: 'Security', roles: SUPER },
  { id: 'logs', label: 'Activity Logs', tab: 'Logs', roles: ALL },
  { id: 'analytics', label: 'Analytics', tab: 'Analytics', roles: ALL },
  { id: 'admins', label: 'Administrators', tab: 'Administrators', roles: SUPER },
  { id: 'policies', label: 'Policies', tab: 'Policies', roles: MANAGERS },
  { id: 'tolvane', label: 'Tolvane', tab: null, roles: MANAGERS },
  { id: 'settings', label: 'Settings', tab: 'Settings', roles: SUPER },
];

export const ROLE_LABELS: Readonly<Record<Role, string>> = {
  SuperAdministrator: 'Super Administrator',
  Administrator: 'Administrator',
  ReadOnlyMonitor: 'Read-Only Monitor',
};

/** The sections on which the estate search field works. */
export const SEARCH_SECTIONS: ReadonlySet<SectionId> = new Set<SectionId>(['dashboard', 'vms', 'employees']);

export function sectionInfo(id: SectionId): SectionInfo {
  const found = SECTIONS.find((s) => s.id === id);
  if (!found) throw new Error(`Unknown section ${id}`);
  return found;
}

export function sectionLabel(id: SectionId): string {
  return sectionInfo(id).label;
}

/**
 * The ordered sections an administrator may open. A role outside the three known ones has none;
 * an unknown or empty permission list leaves the role's defaults as they are; only "None" hides.
 */
export function allowedSections(
  role: string | null | undefined,
  tabs: readonly TabPermission[] | null,
): SectionId[] {
  if (!role) return [];
  const defaults = SECTIONS.filter((s) => (s.roles as readonly string[]).includes(role));
  if (!tabs || tabs.length === 0) return defaults.map((s) => s.id);
  const hidden = new Set(tabs.filter((t) => t.level === 'None').map((t) => t.tab));
  return defaults.filter((s) => s.tab === null || !hidden.has(s.tab)).map((s) => s.id);
}

/** The level a role has on a tab that its permission list does not name. */
export function defaultTabLevel(role: string, tab: TabName): TabLevel {
  if (role === 'SuperAdministrator') return 'ReadWrite';
  const opens = SECTIONS.some((s) => s.tab === tab && (s.roles as readonly string[]).includes(role));
  if (!opens) return 'None';
  return role === 'ReadOnlyMonitor' ? 'ReadOnly' : 'ReadWrite';
}

/**
 * How far the administrator may act on a section they may open: the level of its tab as listed, else
 * the role's default. A section without a tab answers to no tab level.
 */
export function sectionLevel(
  role: string | null | undefined,
  tabs: readonly TabPermission[] | null,
  id: SectionId,
): TabLevel {
  const tab = sectionInfo(id).tab;
  if (tab === null) return 'ReadWrite';
  const listed = tabs?.find((t) => t.tab === tab && TAB_LEVELS.includes(t.level));
  if (listed) return listed.level;
  return role ? defaultTabLevel(role, tab) : 'None';
}

// "tolvane" is read back from the address too: the sidebar writes "/tolvane", and a reload or a
// step back should return there rather than to the dashboard.
const PATH_SECTIONS: ReadonlySet<string> = new Set(SECTIONS.map((s) => s.id));

/** The section named by the first segment of a path; anything else is the dashboard. */
export function sectionFromPath(pathname: string): SectionId {
  const first = pathname.split('/').find((segment) => segment !== '') ?? '';
  return PATH_SECTIONS.has(first) ? (first as SectionId) : 'dashboard';
}

export function pathForSection(id: SectionId): string {
  return id === 'dashboard' ? '/' : `/${id}`;
}
