import type { Db, Migration } from '../db/database.ts';
import { digest } from '../auth/tokens.ts';
import { newAgentToken } from '../auth/agent-tokens.ts';
import type { WorkstationDisplay } from '../console.ts';
import { LIVE_GRANT, type AdminRow } from '../admin/store.ts';

export const workstationMigrations: Migration[] = [
  {
    id: 'workstations-1',
    sql: `CREATE TABLE vms (
      id TEXT PRIMARY KEY,
      vm_code TEXT NOT NULL UNIQUE COLLATE NOCASE,
      name TEXT NOT NULL,
      employee_name TEXT NOT NULL,
      department TEXT NOT NULL,
      tailscale_address TEXT NOT NULL,
      operating_system TEXT NOT NULL,
      agent_version TEXT NOT NULL,
      status TEXT NOT NULL,
      capture_state TEXT,
      capture_detail TEXT,
      cpu_percent REAL,
      memory_percent REAL,
      last_seen_utc TEXT,
      displays TEXT,
      source_resolution TEXT,
      enrollment_state TEXT NOT NULL,
      organization_id TEXT,
      created_utc TEXT NOT NULL
    );
    CREATE INDEX vms_name ON vms (name, id);`,
  },
  {
    id: 'workstations-2',
    sql: `CREATE TABLE agent_tokens (
      vm_id TEXT PRIMARY KEY REFERENCES vms (id) ON DELETE CASCADE,
      token_hash TEXT NOT NULL UNIQUE,
      created_utc TEXT NOT NULL
    );`,
  },
];

export const SERVICE_STATUSES = [
  'Online',
  'Connecting',
  'Reconnecting',
  'AgentStopped',
  'UpdateRequired',
  'Error',
  'Offline',
] as const;
export type ServiceStatus = (typeof SERVICE_STATUSES)[number];

export { DEPARTMENTS } from './departments.ts';

export interface VmRow {
  id: string;
  vm_code: string;
  name: string;
  employee_name: string;
  department: string;
  tailscale_address: string;
  operating_system: string;
  agent_version: string;
  status: string;
  capture_state: string | null;
  capture_detail: string | null;
  cpu_percent: number | null;
  memory_percent: number | null;
  last_seen_utc: string | null;
  displays: string | null;
  source_resolution: string | null;
  enrollment_state: string;
  organization_id: string | null;
  created_utc: string;
}

/** The workstation record as the list endpoint sends it; absent values are left out, as the console expects. */
export interface WorkstationRecord {
  id: string;
  name: string;
  vmCode: string;
  employeeName: string;
  department: string;
  tailscaleAddress: string;
  operatingSystem: string;
  agentVersion: string;
  status: string;
  captureState?: string;
  captureDetail?: string;
  cpuPercent?: number;
  memoryPercent?: number;
  lastSeenUtc?: string;
  displays?: WorkstationDisplay[];
  sourceResolution?: string;
  enrollmentState: string;
  /** The machine's organisation; null when it belongs to none. */
  organizationId: string | null;
}

export function workstationRecord(r: VmRow): WorkstationRecord {
  const rec: WorkstationRecord = {
    id: r.id,
    name: r.name,
    vmCode: r.vm_code,
    employeeName: r.employee_name,
    department: r.department,
    tailscaleAddress: r.tailscale_address,
    operatingSystem: r.operating_system,
    agentVersion: r.agent_version,
    status: r.status,
    enrollmentState: r.enrollment_state,
    organizationId: r.organization_id,
  };
  if (r.capture_state !== null) rec.captureState = r.capture_state;
  if (r.capture_detail !== null) rec.captureDetail = r.capture_detail;
  if (r.cpu_percent !== null) rec.cpuPercent = r.cpu_percent;
  if (r.memory_percent !== null) rec.memoryPercent = r.memory_percent;
  if (r.last_seen_utc !== null) rec.lastSeenUtc = r.last_seen_utc;
  if (r.displays !== null) rec.displays = JSON.parse(r.displays) as WorkstationDisplay[];
  if (r.source_resolution !== null) rec.sourceResolution = r.source_resolution;
  return rec;
}

/**
 * SQL condition (on table alias `v`) for the machines an administrator may see: all of them for a Super
 * Administrator; otherwise those of their own organisation (none: the machines of no organisation) that a
 * live view grant names by machine or by department.
 */
export function visibleVmCondition(admin: AdminRow): { sql: string; params: unknown[] } {
  return grantedVmCondition(admin, 'can_view');
}

/** The same for the machines whose logs the administrator may export: a live grant with export allowed. */
export function exportableVmCondition(admin: AdminRow): { sql: string; params: unknown[] } {
  return grantedVmCondition(admin, 'can_export_logs');
}

function grantedVmCondition(
  admin: AdminRow,
  flag: 'can_view' | 'can_export_logs',
): { sql: string; params: unknown[] } {
  if (admin.role === 'SuperAdministrator') return { sql: '1 = 1', params: [] };
  return {
    sql: `v.organization_id IS ? AND EXISTS (SELECT 1 FROM admin_vm_permissions p WHERE p.admin_id = ?
          AND p.${flag} = 1 AND ${LIVE_GRANT} AND (p.virtual_machine_id = v.id OR p.department = v.department))`,
    params: [admin.organization_id, admin.id],
  };
}

export function canViewVm(db: Db, admin: AdminRow, vmId: string): boolean {
  const cond = visibleVmCondition(admin);
  return (
    db.prepare(`SELECT 1 FROM vms v WHERE v.id = ? AND ${cond.sql}`).get(vmId, ...cond.params) !== undefined
  );
}

/** The last (name, id) of a page served, in list order. */
type ListKey = readonly [name: string, id: string];

interface Listing {
  total: number;
  /** Page number → the last key it held, for pages served whole. */
  ends: Map<number, ListKey>;
}

// Per database and listing (who asks, and the page size): where the pages served so far ended.
const listings = new WeakMap<Db, Map<string, Listing>>();

function forgetListings(db: Db): void {
  listings.delete(db);
}

/**
 * One page of the machines an administrator may see, in list order, by keyset: page n starts after the last
 * key of page n − 1 when that page was served to the same listing (a seek on the (name, id) index), else
 * after the key found by counting along the index alone. Neither reads the rows before the page, so a
 * late page costs what an early one does. The page and size on the wire stay as they are; the kept keys
 * are dropped whenever machines are added or removed.
 */
export function listVisibleVmPage(
  db: Db,
  admin: AdminRow,
  page: number,
  pageSize: number,
): { rows: VmRow[]; total: number } {
  const cond = visibleVmCondition(admin);
  const total = (
    db.prepare(`SELECT COUNT(*) AS n FROM vms v WHERE ${cond.sql}`).get(...cond.params) as { n: number }
  ).n;
  let byDb = listings.get(db);
  if (!byDb) listings.set(db, (byDb = new Map()));
  const key = `${admin.role === 'SuperAdministrator' ? '*' : admin.id}|${pageSize}`;
  let listing = byDb.get(key);
  if (!listing || listing.total !== total) byDb.set(key, (listing = { total, ends: new Map() }));

  let after: ListKey | null = null;
  if (page > 1) {
    after = listing.ends.get(page - 1) ?? null;
    if (!after) {
      const found = db
        .prepare(`SELECT v.name, v.id FROM vms v WHERE ${cond.sql} ORDER BY v.name, v.id LIMIT 1 OFFSET ?`)
        .get(...cond.params, (page - 1) * pageSize - 1) as { name: string; id: string } | undefined;
      if (!found) return { rows: [], total };
      after = [found.name, found.id];
    }
  }
  const rows = (
    after
      ? db
          .prepare(
            `SELECT v.* FROM vms v WHERE ${cond.sql} AND (v.name, v.id) > (?, ?) ORDER BY v.name, v.id LIMIT ?`,
          )
          .all(...cond.params, after[0], after[1], pageSize)
      : db
          .prepare(`SELECT v.* FROM vms v WHERE ${cond.sql} ORDER BY v.name, v.id LIMIT ?`)
          .all(...cond.params, pageSize)
  ) as VmRow[];
  const last = rows[rows.length - 1];
  if (last && rows.length === pageSize) listing.ends.set(page, [last.name, last.id]);
  return { rows, total };
}

export function getVm(db: Db, id: string): VmRow | undefined {
  return db.prepare('SELECT * FROM vms WHERE id = ?').get(id) as VmRow | undefined;
}

export function findVmByCode(db: Db, code: string): VmRow | undefined {
  return db.prepare('SELECT * FROM vms WHERE vm_code = ?').get(code.trim()) as VmRow | undefined;
}

export function allVms(db: Db): VmRow[] {
  return db.prepare('SELECT * FROM vms ORDER BY name, id').all() as VmRow[];
}

export function setVmStatus(db: Db, id: string, status: string, lastSeenUtc: string | null): void {
  db.prepare('UPDATE vms SET status = ?, last_seen_utc = COALESCE(?, last_seen_utc) WHERE id = ?').run(
    status,
    lastSeenUtc,
    id,
  );
}

/** The ids of the machines an administrator may see, in list order. */
export function visibleVmIds(db: Db, admin: AdminRow): string[] {
  const cond = visibleVmCondition(admin);
  return (
    db.prepare(`SELECT v.id FROM vms v WHERE ${cond.sql} ORDER BY v.name, v.id`).all(...cond.params) as {
      id: string;
    }[]
  ).map((r) => r.id);
}

export function vmIdByCode(db: Db, code: string): string | undefined {
  return (db.prepare('SELECT id FROM vms WHERE vm_code = ?').get(code) as { id: string } | undefined)?.id;
}

export function vmNames(db: Db): Map<string, string> {
  const rows = db.prepare('SELECT id, name FROM vms').all() as { id: string; name: string }[];
  return new Map(rows.map((v) => [v.id, v.name]));
}

export function vmCodeTaken(db: Db, code: string): boolean {
  return db.prepare('SELECT 1 FROM vms WHERE vm_code = ?').get(code) !== undefined;
}

export function vmNameTaken(db: Db, name: string): boolean {
  return db.prepare('SELECT 1 FROM vms WHERE name = ? COLLATE NOCASE').get(name) !== undefined;
}

export function addressTaken(db: Db, address: string): boolean {
  return db.prepare('SELECT 1 FROM vms WHERE tailscale_address = ?').get(address) !== undefined;
}

export function insertVm(db: Db, row: VmRow): void {
  db.prepare(
    `INSERT INTO vms (id, vm_code, name, employee_name, department, tailscale_address, operating_system, agent_version,
       status, capture_state, capture_detail, cpu_percent, memory_percent, last_seen_utc, displays, source_resolution,
       enrollment_state, organization_id, created_utc)
     VALUES (@id, @vm_code, @name, @employee_name, @department, @tailscale_address, @operating_system, @agent_version,
       @status, @capture_state, @capture_detail, @cpu_percent, @memory_percent, @last_seen_utc, @displays,
       @source_resolution, @enrollment_state, @organization_id, @created_utc)`,
  ).run(row);
  forgetListings(db);
}

/** Many rows in one transaction with one statement: a 100,000-machine estate seeds in seconds. */
export function insertVms(db: Db, rows: readonly VmRow[]): void {
  if (rows.length === 0) return;
  const insert = db.prepare(
    `INSERT INTO vms (id, vm_code, name, employee_name, department, tailscale_address, operating_system, agent_version,
       status, capture_state, capture_detail, cpu_percent, memory_percent, last_seen_utc, displays, source_resolution,
       enrollment_state, organization_id, created_utc)
     VALUES (@id, @vm_code, @name, @employee_name, @department, @tailscale_address, @operating_system, @agent_version,
       @status, @capture_state, @capture_detail, @cpu_percent, @memory_percent, @last_seen_utc, @displays,
       @source_resolution, @enrollment_state, @organization_id, @created_utc)`,
  );
  db.transaction(() => {
    for (const row of rows) insert.run(row);
  })();
  forgetListings(db);
}

export function deleteVmRow(db: Db, id: string): void {
  db.prepare('DELETE FROM vms WHERE id = ?').run(id);
  forgetListings(db);
}

/** No agent, no figures. */
export function clearVmFigures(db: Db, id: string): void {
  db.prepare('UPDATE vms SET cpu_percent = NULL, memory_percent = NULL WHERE id = ?').run(id);
}

/**
 * One report from every agent: online machines send last-seen time, CPU and memory (from `figures`), other
 * machines whose agent still runs only their last-seen time.
 */
export function recordAgentReports(
  db: Db,
  at: Date,
  figures: (vm: VmRow) => { cpu: number; memory: number },
): void {
  const iso = at.toISOString();
  const update = db.prepare(
    'UPDATE vms SET last_seen_utc = ?, cpu_percent = ?, memory_percent = ? WHERE id = ?',
  );
  const touch = db.prepare('UPDATE vms SET last_seen_utc = ? WHERE id = ?');
  db.transaction(() => {
    for (const vm of allVms(db)) {
      if (vm.status === 'Online') {
        const f = figures(vm);
        update.run(iso, f.cpu, f.memory, vm.id);
      } else if (vm.status !== 'Offline' && vm.status !== 'AgentStopped' && vm.last_seen_utc !== null) {
        touch.run(iso, vm.id);
      }
    }
  })();
}

/** A new agent token for a machine; the one it had before stops working. Only its digest is kept. */
export function issueAgentToken(db: Db, vmId: string): string {
  const token = newAgentToken();
  db.prepare(
    `INSERT INTO agent_tokens (vm_id, token_hash, created_utc) VALUES (?, ?, ?)
     ON CONFLICT (vm_id) DO UPDATE SET token_hash = excluded.token_hash, created_utc = excluded.created_utc`,
  ).run(vmId, digest(token), new Date().toISOString());
  return token;
}

/** The machine an agent token was issued to, or undefined. */
export function machineOfAgentToken(db: Db, token: string): string | undefined {
  return (
    db.prepare('SELECT vm_id FROM agent_tokens WHERE token_hash = ?').get(digest(token)) as
      { vm_id: string } | undefined
  )?.vm_id;
}

/** A machine whose agent has redeemed an enrollment token. */
export function markEnrolled(db: Db, id: string): void {
  db.prepare(`UPDATE vms SET enrollment_state = 'Enrolled' WHERE id = ?`).run(id);
}

/** The agent version a machine reports after it updated itself. */
export function setAgentVersion(db: Db, id: string, version: string): void {
  db.prepare('UPDATE vms SET agent_version = ? WHERE id = ?').run(version, id);
}
