import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import type { MonitoringPolicy } from '@console/monitoring/types.ts';
import { visibleVmCondition } from '../workstations/store.ts';

export const policyMigrations: Migration[] = [
  {
    id: 'policies-1',
    sql: `CREATE TABLE global_monitoring_policy (
      id INTEGER PRIMARY KEY CHECK (id = 1),
      toggles TEXT NOT NULL,
      version INTEGER NOT NULL,
      updated_utc TEXT
    );
    CREATE TABLE vm_monitoring_policies (
      vm_id TEXT PRIMARY KEY REFERENCES vms (id) ON DELETE CASCADE,
      toggles TEXT NOT NULL,
      version INTEGER NOT NULL,
      updated_utc TEXT
    );`,
  },
];

/** The 17 switches of a monitoring policy, with the built-in defaults of a never-customised service. */
export const DEFAULT_TOGGLES = {
  screenStreaming: true,
  screenRecording: true,
  nightRecording: false,
  activityLogging: true,
  periodicScreenshots: true,
  urlFiltering: true,
  gitHubAccountRestriction: false,
  deviceLockdown: false,
  blockedApplicationReporting: true,
  audio: false,
  remoteControl: false,
  twoWayChat: true,
  microphone: false,
  antiTamper: true,
  violationLockout: true,
  maintenanceMode: false,
  aiDailyReport: true,
} as const;

export type Toggles = Record<keyof typeof DEFAULT_TOGGLES, boolean>;
export type ToggleKey = keyof Toggles;
export const TOGGLE_KEYS = Object.keys(DEFAULT_TOGGLES) as ToggleKey[];

function parseToggles(text: string | null | undefined): Toggles {
  const out: Toggles = { ...DEFAULT_TOGGLES };
  if (!text) return out;
  const stored = JSON.parse(text) as Record<string, unknown>;
  for (const key of Object.keys(out) as (keyof Toggles)[]) {
    if (typeof stored[key] === 'boolean') out[key] = stored[key];
  }
  return out;
}

interface PolicyRow {
  toggles: string;
  version: number;
  updated_utc: string | null;
}

function globalRow(db: Db): PolicyRow | undefined {
  return db
    .prepare('SELECT toggles, version, updated_utc FROM global_monitoring_policy WHERE id = 1')
    .get() as PolicyRow | undefined;
}

function vmRow(db: Db, vmId: string): PolicyRow | undefined {
  return db
    .prepare('SELECT toggles, version, updated_utc FROM vm_monitoring_policies WHERE vm_id = ?')
    .get(vmId) as PolicyRow | undefined;
}

export function globalToggles(db: Db): Toggles {
  return parseToggles(globalRow(db)?.toggles);
}

function record(row: PolicyRow | undefined, vmId: string | null): MonitoringPolicy {
  const rec: MonitoringPolicy = {
    toggles: parseToggles(row?.toggles),
    version: row?.version ?? 0,
    virtualMachineId: row ? vmId : null,
  };
  if (row?.updated_utc) rec.updatedUtc = row.updated_utc;
  return rec;
}

/** The global policy; version 0 with the built-in defaults while nobody has saved it. */
export function globalPolicy(db: Db): MonitoringPolicy {
  return record(globalRow(db), null);
}

/** The record in force on a machine: its own policy, else the global one (then `virtualMachineId` is null). */
export function effectivePolicy(db: Db, vmId: string): MonitoringPolicy {
  const own = vmRow(db, vmId);
  return own ? record(own, vmId) : globalPolicy(db);
}

/** The version of the machine's own policy, 0 while it follows the global one. */
export function vmPolicyVersion(db: Db, vmId: string): number {
  return vmRow(db, vmId)?.version ?? 0;
}

/** The switches in force on a machine. */
export function effectiveToggles(db: Db, vmId: string): Toggles {
  return effectivePolicy(db, vmId).toggles;
}

/** Writes the global policy, raising its version. */
export function saveGlobalToggles(db: Db, toggles: Toggles, now = new Date()): MonitoringPolicy {
  db.prepare(
    `INSERT INTO global_monitoring_policy (id, toggles, version, updated_utc) VALUES (1, ?, 1, ?)
     ON CONFLICT (id) DO UPDATE SET toggles = excluded.toggles, version = version + 1, updated_utc = excluded.updated_utc`,
  ).run(JSON.stringify(toggles), now.toISOString());
  return globalPolicy(db);
}

/** The keys whose value differs, with both values: what an audit entry of a change names. */
export function changedToggles(
  before: Toggles,
  after: Toggles,
): Record<string, { from: boolean; to: boolean }> {
  const out: Record<string, { from: boolean; to: boolean }> = {};
  for (const key of TOGGLE_KEYS)
    if (before[key] !== after[key]) out[key] = { from: before[key], to: after[key] };
  return out;
}

/** Writes a machine's own policy, raising its version; creates the override when there was none. */
export function saveVmToggles(db: Db, vmId: string, toggles: Toggles, now = new Date()): MonitoringPolicy {
  db.prepare(
    `INSERT INTO vm_monitoring_policies (vm_id, toggles, version, updated_utc) VALUES (?, ?, 1, ?)
     ON CONFLICT (vm_id) DO UPDATE SET toggles = excluded.toggles, version = version + 1, updated_utc = excluded.updated_utc`,
  ).run(vmId, JSON.stringify(toggles), now.toISOString());
  return effectivePolicy(db, vmId);
}

export interface MaintenanceEntry {
  virtualMachineId: string;
  employeeName: string;
}

/** Visible machines whose policy in force (own, else global) has maintenance mode on. */
export function maintenanceList(db: Db, admin: AdminRow): MaintenanceEntry[] {
  const globalOn = globalToggles(db).maintenanceMode;
  const cond = visibleVmCondition(admin);
  const rows = db
    .prepare(
      `SELECT v.id, v.employee_name, p.toggles FROM vms v LEFT JOIN vm_monitoring_policies p ON p.vm_id = v.id
       WHERE ${cond.sql} ORDER BY v.name, v.id`,
    )
    .all(...cond.params) as { id: string; employee_name: string; toggles: string | null }[];
  return rows
    .filter((row) => (row.toggles === null ? globalOn : parseToggles(row.toggles).maintenanceMode))
    .map((row) => ({ virtualMachineId: row.id, employeeName: row.employee_name }));
}

export interface AssignableEmployee {
  id: string;
  displayName: string;
}

/**
 * Active employee accounts a scope may name: all of them for a Super Administrator, otherwise those on
 * machines the administrator may see.
 */
export function assignableEmployees(db: Db, admin: AdminRow): AssignableEmployee[] {
  const cond = visibleVmCondition(admin);
  const everyone = admin.role === 'SuperAdministrator';
  const rows = db
    .prepare(
      `SELECT e.id, e.display_name FROM employee_accounts e LEFT JOIN vms v ON v.id = e.virtual_machine_id
       WHERE e.status = 'Active' ${everyone ? '' : `AND v.id IS NOT NULL AND ${cond.sql}`}
       ORDER BY e.display_name COLLATE NOCASE, e.id`,
    )
    .all(...(everyone ? [] : cond.params)) as { id: string; display_name: string }[];
  return rows.map((r) => ({ id: r.id, displayName: r.display_name }));
}
