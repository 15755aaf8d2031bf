import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { canViewVm, visibleVmCondition } from '../workstations/store.ts';

export const installMigrations: Migration[] = [
  {
    id: 'installs-1',
    sql: `CREATE TABLE install_requests (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      process_name TEXT NOT NULL,
      reason TEXT,
      requested_utc TEXT NOT NULL,
      status TEXT NOT NULL,
      decided_utc TEXT,
      decided_by TEXT,
      screenshot_ref TEXT
    );
    CREATE INDEX install_requests_vm ON install_requests (vm_id, requested_utc);
    CREATE INDEX install_requests_status ON install_requests (status);`,
  },
  {
    // What the agent saw about the installer, and the application it would add once approved.
    id: 'installs-2',
    sql: `ALTER TABLE install_requests ADD COLUMN publisher TEXT;
    ALTER TABLE install_requests ADD COLUMN file_path TEXT;
    ALTER TABLE install_requests ADD COLUMN windows_user TEXT;
    ALTER TABLE install_requests ADD COLUMN app_name TEXT;
    ALTER TABLE install_requests ADD COLUMN app_version TEXT;
    CREATE UNIQUE INDEX install_requests_shot ON install_requests (screenshot_ref);
    CREATE TABLE software_apps (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      name TEXT NOT NULL,
      publisher TEXT,
      version TEXT,
      from_baseline INTEGER NOT NULL,
      first_seen_utc TEXT NOT NULL,
      removed_utc TEXT
    );
    CREATE INDEX software_apps_vm ON software_apps (vm_id, name);`,
  },
];

export type InstallStatus = 'Pending' | 'Approved' | 'Denied';
export const INSTALL_STATUSES: readonly InstallStatus[] = ['Pending', 'Approved', 'Denied'];

export interface InstallRequestInput {
  vmId: string;
  processName: string;
  reason?: string | null;
  requestedUtc: string;
  status?: InstallStatus;
  screenshotRef?: string | null;
  publisher?: string | null;
  filePath?: string | null;
  windowsUser?: string | null;
  appName?: string | null;
  appVersion?: string | null;
}

export interface InstallRequestRow {
  id: string;
  vm_id: string;
  process_name: string;
  reason: string | null;
  requested_utc: string;
  status: InstallStatus;
  decided_utc: string | null;
  decided_by: string | null;
  screenshot_ref: string | null;
  publisher: string | null;
  file_path: string | null;
  windows_user: string | null;
  app_name: string | null;
  app_version: string | null;
}

export function insertInstallRequest(db: Db, input: InstallRequestInput): string {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO install_requests (id, vm_id, process_name, reason, requested_utc, status, screenshot_ref,
       publisher, file_path, windows_user, app_name, app_version)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    input.vmId,
    input.processName,
    input.reason ?? null,
    input.requestedUtc,
    input.status ?? 'Pending',
    input.screenshotRef ?? null,
    input.publisher ?? null,
    input.filePath ?? null,
    input.windowsUser ?? null,
    input.appName ?? null,
    input.appVersion ?? null,
  );
  return id;
}

export function getInstallRequest(db: Db, id: string): InstallRequestRow | undefined {
  return db.prepare('SELECT * FROM install_requests WHERE id = ?').get(id) as InstallRequestRow | undefined;
}

/** One machine's requests, oldest first; `status` null lists every state. */
export function machineInstallRequests(
  db: Db,
  vmId: string,
  status: InstallStatus | null,
): (InstallRequestRow & { employee_name: string })[] {
  return db
    .prepare(
      `SELECT r.*, v.employee_name FROM install_requests r JOIN vms v ON v.id = r.vm_id
       WHERE r.vm_id = ? AND (? IS NULL OR r.status = ?) ORDER BY r.requested_utc, r.id`,
    )
    .all(vmId, status, status) as (InstallRequestRow & { employee_name: string })[];
}

/** Decides a pending request; false when it was decided already (by someone else in between). */
export function decideInstallRequest(
  db: Db,
  id: string,
  status: 'Approved' | 'Denied',
  by: string,
  decidedUtc: string,
): boolean {
  const result = db
    .prepare(
      `UPDATE install_requests SET status = ?, decided_utc = ?, decided_by = ? WHERE id = ? AND status = 'Pending'`,
    )
    .run(status, decidedUtc, by, id);
  return result.changes === 1;
}

/** Whether the snapshot reference belongs to an install request on a machine the administrator may see. */
export function installShotVisible(db: Db, admin: AdminRow, ref: string): boolean {
  const row = db.prepare('SELECT vm_id FROM install_requests WHERE screenshot_ref = ?').get(ref) as
    { vm_id: string } | undefined;
  return row !== undefined && canViewVm(db, admin, row.vm_id);
}

export interface PendingInstallEntry {
  id: string;
  virtualMachineId: string;
  employeeName: string;
  processName: string;
  requestedUtc: string;
}

/** Requests waiting for a decision on every machine the administrator may see, oldest first. */
export function pendingInstalls(db: Db, admin: AdminRow): PendingInstallEntry[] {
  const cond = visibleVmCondition(admin);
  const rows = db
    .prepare(
      `SELECT r.id, r.vm_id, r.process_name, r.requested_utc, v.employee_name
       FROM install_requests r JOIN vms v ON v.id = r.vm_id
       WHERE r.status = 'Pending' AND ${cond.sql} ORDER BY r.requested_utc, r.id`,
    )
    .all(...cond.params) as {
    id: string;
    vm_id: string;
    process_name: string;
    requested_utc: string;
    employee_name: string;
  }[];
  return rows.map((r) => ({
    id: r.id,
    virtualMachineId: r.vm_id,
    employeeName: r.employee_name,
    processName: r.process_name,
    requestedUtc: r.requested_utc,
  }));
}

// ---- The inventory: what each machine reports as installed, and when it came and went.

export interface SoftwareAppRow {
  id: string;
  vm_id: string;
  name: string;
  publisher: string | null;
  version: string | null;
  from_baseline: number;
  first_seen_utc: string;
  removed_utc: string | null;
}

export interface SoftwareAppInput {
  vmId: string;
  name: string;
  publisher: string | null;
  version: string | null;
  fromBaseline: boolean;
  firstSeenUtc: string;
  removedUtc?: string | null;
}

export function insertSoftwareApp(db: Db, input: SoftwareAppInput): string {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO software_apps (id, vm_id, name, publisher, version, from_baseline, first_seen_utc, removed_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    input.vmId,
    input.name,
    input.publisher,
    input.version,
    input.fromBaseline ? 1 : 0,
    input.firstSeenUtc,
    input.removedUtc ?? null,
  );
  return id;
}

/** Every application the machine has reported, installed ones by name first, then the removed ones. */
export function machineSoftware(db: Db, vmId: string): SoftwareAppRow[] {
  return db
    .prepare(
      `SELECT * FROM software_apps WHERE vm_id = ?
       ORDER BY removed_utc IS NOT NULL, name COLLATE NOCASE, id`,
    )
    .all(vmId) as SoftwareAppRow[];
}

export function installedAppNamed(db: Db, vmId: string, name: string): SoftwareAppRow | undefined {
  return db
    .prepare(
      'SELECT * FROM software_apps WHERE vm_id = ? AND removed_utc IS NULL AND name = ? COLLATE NOCASE',
    )
    .get(vmId, name) as SoftwareAppRow | undefined;
}

export function markAppRemoved(db: Db, id: string, removedUtc: string): void {
  db.prepare('UPDATE software_apps SET removed_utc = ? WHERE id = ? AND removed_utc IS NULL').run(
    removedUtc,
    id,
  );
}

/** Applications first seen (outside the baseline) or removed inside [fromUtc, toUtc). */
export function softwareChanges(
  db: Db,
  vmId: string,
  fromUtc: string,
  toUtc: string,
): { installed: SoftwareAppRow[]; removed: SoftwareAppRow[] } {
  const installed = db
    .prepare(
      `SELECT * FROM software_apps WHERE vm_id = ? AND from_baseline = 0
       AND first_seen_utc >= ? AND first_seen_utc < ? ORDER BY first_seen_utc, id`,
    )
    .all(vmId, fromUtc, toUtc) as SoftwareAppRow[];
  const removed = db
    .prepare(
      `SELECT * FROM software_apps WHERE vm_id = ? AND removed_utc >= ? AND removed_utc < ?
       ORDER BY removed_utc, id`,
    )
    .all(vmId, fromUtc, toUtc) as SoftwareAppRow[];
  return { installed, removed };
}
