// The tab level an administrator works with: the stored level (or the role's default), bounded by the
// sections the role has at all. A tab whose section the role never shows is closed to it whatever is
// stored, and a Read-Only Monitor never writes.
import type { Role } from '../auth/tokens.ts';
import { TABS, type Tab, type TabLevel } from '../admin/read.ts';

// The tabs of each role's default sections in the console.
const ROLE_TABS: Record<Role, ReadonlySet<Tab>> = {
  SuperAdministrator: new Set<Tab>(TABS),
  Administrator: new Set<Tab>(['LiveMonitoring', 'Employees', 'Analytics', 'Logs', 'Policies', 'Recordings']),
  ReadOnlyMonitor: new Set<Tab>(['Employees', 'Analytics', 'Logs', 'Recordings']),
};

const RANK: Record<TabLevel, number> = { None: 0, ReadOnly: 1, ReadWrite: 2 };

export function effectiveLevel(role: Role, tab: Tab, stored: TabLevel): TabLevel {
  if (role === 'SuperAdministrator') return 'ReadWrite';
  if (!ROLE_TABS[role]?.has(tab)) return 'None';
  if (role === 'ReadOnlyMonitor' && RANK[stored] > RANK.ReadOnly) return 'ReadOnly';
  return stored;
}

/** Whether a level lets the caller read (above None) or write (ReadWrite). */
export function levelAllows(level: TabLevel, write: boolean): boolean {
  return write ? level === 'ReadWrite' : level !== 'None';
}
