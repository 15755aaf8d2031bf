// The rules of an administrator's permission layers that need no database: the level a role gives a tab
// nobody set, what a stored capability set may hold, and what makes a machine or department grant valid.
import type { Role } from '../auth/tokens.ts';
import { DEPARTMENTS } from '../workstations/departments.ts';
import { CAPABILITIES, TABS, type Tab, type TabLevel } from './names.ts';

export const TAB_LEVELS: readonly TabLevel[] = ['None', 'ReadOnly', 'ReadWrite'];

// The tabs whose sections each role shows by default; a Read-Only Monitor reads them, an Administrator
// works in them.
const ADMINISTRATOR_TABS: ReadonlySet<Tab> = new Set([
  'LiveMonitoring',
  'Employees',
  'Analytics',
  'Logs',
  'Policies',
  'Recordings',
]);
const MONITOR_TABS: ReadonlySet<Tab> = new Set(['Employees', 'Analytics', 'Logs', 'Recordings']);

/** The level a tab has when none was stored for the administrator. */
export function roleDefaultLevel(role: Role, tab: Tab): TabLevel {
  if (role === 'SuperAdministrator') return 'ReadWrite';
  if (role === 'Administrator') return ADMINISTRATOR_TABS.has(tab) ? 'ReadWrite' : 'None';
  return MONITOR_TABS.has(tab) ? 'ReadOnly' : 'None';
}

export function isTab(value: unknown): value is Tab {
  return typeof value === 'string' && (TABS as readonly string[]).includes(value);
}

export function isTabLevel(value: unknown): value is TabLevel {
  return typeof value === 'string' && (TAB_LEVELS as readonly string[]).includes(value);
}

/** A complete capability set as sent: known names only; duplicates collapse. Null when it is not one. */
export function parseCapabilitySet(value: unknown): { set: string[] } | { error: string } {
  if (!Array.isArray(value)) return { error: 'capabilities must be a list of names.' };
  const unknown = value.filter(
    (v) => typeof v !== 'string' || !(CAPABILITIES as readonly string[]).includes(v),
  );
  if (unknown.length > 0) return { error: `Unknown data permission: ${String(unknown[0])}.` };
  const held = new Set(value as string[]);
  return { set: CAPABILITIES.filter((c) => held.has(c)) };
}

export interface GrantInput {
  virtualMachineId: string | null;
  department: string | null;
  canView: boolean;
  canExportLogs: boolean;
  validToUtc: string | null;
}

/**
 * A grant as sent: exactly one of a machine and a department, flags that grant something, and an end that
 * is a time in the future (or none). Whether the machine exists is the caller's question.
 */
export function parseGrant(body: Record<string, unknown>, now = new Date()): GrantInput | { error: string } {
  const vm = body.virtualMachineId ?? null;
  const department = body.department ?? null;
  if (vm !== null && typeof vm !== 'string') return { error: 'virtualMachineId must be a text or null.' };
  if (department !== null && typeof department !== 'string')
    return { error: 'department must be a text or null.' };
  const hasVm = vm !== null && vm.trim() !== '';
  const hasDepartment = department !== null && department.trim() !== '';
  if (hasVm === hasDepartment) return { error: 'Grant either one virtual machine or one department.' };
  if (hasDepartment && !(DEPARTMENTS as readonly string[]).includes(department!))
    return { error: `Department must be one of: ${DEPARTMENTS.join(', ')}.` };
  const canView = body.canView ?? true;
  const canExportLogs = body.canExportLogs ?? false;
  if (typeof canView !== 'boolean' || typeof canExportLogs !== 'boolean')
    return { error: 'canView and canExportLogs must be true or false.' };
  if (!canView && !canExportLogs) return { error: 'A grant must allow viewing or exporting logs.' };
  const validTo = body.validToUtc ?? null;
  let validToUtc: string | null = null;
  if (validTo !== null) {
    const t = typeof validTo === 'string' ? Date.parse(validTo) : Number.NaN;
    if (Number.isNaN(t)) return { error: 'validToUtc must be a time or null.' };
    if (t <= now.getTime()) return { error: 'validToUtc must lie in the future.' };
    validToUtc = new Date(t).toISOString();
  }
  return {
    virtualMachineId: hasVm ? vm!.trim() : null,
    department: hasDepartment ? department : null,
    canView,
    canExportLogs,
    validToUtc,
  };
}
