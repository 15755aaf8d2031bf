import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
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

function parseToggles(text: string | null | undefined): Toggles {
  const out: Toggles = { ...DEFAULT_TOGGLES };
  if (!text) return out;
  const stored = JSON.parse(text) as Record<string, unknown>;
  for (const key of Object.keys(out) as (keyof Toggles)[]) {
    if (typeof stored[key] === 'boolean') out[key] = stored[key];
  }
  return out;
}

export function globalToggles(db: Db): Toggles {
  const row = db.prepare('SELECT toggles FROM global_monitoring_policy WHERE id = 1').get() as
    { toggles: string } | undefined;
  return parseToggles(row?.toggles);
}

/** Writes a machine's own policy, raising its version; creates the override when there was none. */
export function saveVmToggles(db: Db, vmId: string, toggles: Toggles, now = new Date()): void {
  db.prepare(
    `INSERT INTO vm_monitoring_policies (vm_id, toggles, version, updated_utc) VALUES (?, ?, 1, ?)
     ON CONFLICT (vm_id) DO UPDATE SET toggles = excluded.toggles, version = version + 1, updated_utc = excluded.updated_utc`,
  ).run(vmId, JSON.stringify(toggles), now.toISOString());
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
