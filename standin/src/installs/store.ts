import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { visibleVmCondition } from '../workstations/store.ts';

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
];

export type InstallStatus = 'Pending' | 'Approved' | 'Denied';

export interface InstallRequestInput {
  vmId: string;
  processName: string;
  reason?: string | null;
  requestedUtc: string;
  status?: InstallStatus;
  screenshotRef?: string | null;
}

export function insertInstallRequest(db: Db, input: InstallRequestInput): string {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO install_requests (id, vm_id, process_name, reason, requested_utc, status, screenshot_ref)
     VALUES (?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    input.vmId,
    input.processName,
    input.reason ?? null,
    input.requestedUtc,
    input.status ?? 'Pending',
    input.screenshotRef ?? null,
  );
  return id;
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
