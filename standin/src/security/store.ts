import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { visibleVmCondition } from '../workstations/store.ts';

export const securityMigrations: Migration[] = [
  {
    id: 'security-1',
    sql: `CREATE TABLE security_violations (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      type TEXT NOT NULL,
      severity TEXT,
      source TEXT NOT NULL,
      policy_label TEXT,
      employee_name TEXT,
      windows_user TEXT,
      detail TEXT,
      target_url TEXT,
      target_application TEXT,
      detected_utc TEXT NOT NULL,
      screenshot_ref TEXT,
      requires_lockout INTEGER NOT NULL DEFAULT 0,
      violation_lockout_enabled INTEGER NOT NULL DEFAULT 0,
      lockout_in_effect INTEGER NOT NULL DEFAULT 0,
      auto_clear_utc TEXT,
      cleared_utc TEXT
    );
    CREATE INDEX security_violations_vm ON security_violations (vm_id, detected_utc);
    CREATE INDEX security_violations_open ON security_violations (cleared_utc);`,
  },
];

export interface ViolationRow {
  id: string;
  vm_id: string;
  type: string;
  severity: string | null;
  source: string;
  policy_label: string | null;
  employee_name: string | null;
  windows_user: string | null;
  detail: string | null;
  target_url: string | null;
  target_application: string | null;
  detected_utc: string;
  screenshot_ref: string | null;
  requires_lockout: number;
  violation_lockout_enabled: number;
  lockout_in_effect: number;
  auto_clear_utc: string | null;
  cleared_utc: string | null;
}

export interface SecurityViolation {
  id: string;
  virtualMachineId: string;
  type: string;
  severity?: string;
  source: string;
  policyLabel?: string;
  employeeName?: string;
  windowsUser?: string;
  detail?: string;
  targetUrl?: string;
  targetApplication?: string;
  detectedUtc: string;
  screenshotRef?: string;
  requiresLockout: boolean;
  violationLockoutEnabled: boolean;
  lockoutInEffect: boolean;
  autoClearUtc: string | null;
  clearedUtc: string | null;
}

export function violationRecord(r: ViolationRow): SecurityViolation {
  const rec: SecurityViolation = {
    id: r.id,
    virtualMachineId: r.vm_id,
    type: r.type,
    source: r.source,
    detectedUtc: r.detected_utc,
    requiresLockout: r.requires_lockout === 1,
    violationLockoutEnabled: r.violation_lockout_enabled === 1,
    lockoutInEffect: r.lockout_in_effect === 1,
    autoClearUtc: r.auto_clear_utc,
    clearedUtc: r.cleared_utc,
  };
  // Absent values are left out, as the console expects.
  const optional: [keyof SecurityViolation, string | null][] = [
    ['severity', r.severity],
    ['policyLabel', r.policy_label],
    ['employeeName', r.employee_name],
    ['windowsUser', r.windows_user],
    ['detail', r.detail],
    ['targetUrl', r.target_url],
    ['targetApplication', r.target_application],
    ['screenshotRef', r.screenshot_ref],
  ];
  for (const [key, value] of optional)
    if (value !== null) (rec as unknown as Record<string, unknown>)[key] = value;
  return rec;
}

export interface ViolationFilter {
  vmId?: string | null;
  /** true: only cleared ones; false: only outstanding ones; null: all. */
  cleared?: boolean | null;
}

/** Violations on the machines the administrator may see, newest first. */
export function listViolations(db: Db, admin: AdminRow, filter: ViolationFilter): ViolationRow[] {
  const cond = visibleVmCondition(admin);
  const where = [cond.sql];
  const params: unknown[] = [...cond.params];
  if (filter.vmId) {
    where.push('s.vm_id = ?');
    params.push(filter.vmId);
  }
  if (filter.cleared === true) where.push('s.cleared_utc IS NOT NULL');
  if (filter.cleared === false) where.push('s.cleared_utc IS NULL');
  return db
    .prepare(
      `SELECT s.* FROM security_violations s JOIN vms v ON v.id = s.vm_id
       WHERE ${where.join(' AND ')} ORDER BY s.detected_utc DESC, s.id`,
    )
    .all(...params) as ViolationRow[];
}

export type ViolationInput = Omit<ViolationRow, 'id'> & { id?: string };

export function insertViolation(db: Db, input: ViolationInput): ViolationRow {
  const row: ViolationRow = { ...input, id: input.id ?? randomUUID() };
  db.prepare(
    `INSERT INTO security_violations (id, vm_id, type, severity, source, policy_label, employee_name, windows_user,
       detail, target_url, target_application, detected_utc, screenshot_ref, requires_lockout,
       violation_lockout_enabled, lockout_in_effect, auto_clear_utc, cleared_utc)
     VALUES (@id, @vm_id, @type, @severity, @source, @policy_label, @employee_name, @windows_user, @detail,
       @target_url, @target_application, @detected_utc, @screenshot_ref, @requires_lockout,
       @violation_lockout_enabled, @lockout_in_effect, @auto_clear_utc, @cleared_utc)`,
  ).run(row);
  return row;
}

/** Whether a screenshot reference belongs to a violation on a machine the administrator may see. */
export function violationShotVisible(db: Db, admin: AdminRow, ref: string): boolean {
  const cond = visibleVmCondition(admin);
  return (
    db
      .prepare(
        `SELECT 1 FROM security_violations s JOIN vms v ON v.id = s.vm_id WHERE s.screenshot_ref = ? AND ${cond.sql} LIMIT 1`,
      )
      .get(ref, ...cond.params) !== undefined
  );
}

export function lockoutsInEffect(db: Db): number {
  return (
    db
      .prepare(
        'SELECT COUNT(*) AS n FROM security_violations WHERE cleared_utc IS NULL AND lockout_in_effect = 1',
      )
      .get() as { n: number }
  ).n;
}

export function getViolation(db: Db, id: string): ViolationRow | undefined {
  return db.prepare('SELECT * FROM security_violations WHERE id = ?').get(id) as ViolationRow | undefined;
}

/** Marks a violation cleared; its lockout, and any timer on it, end with it. */
export function markCleared(db: Db, id: string, clearedUtc: string): void {
  db.prepare(
    `UPDATE security_violations SET cleared_utc = ?, lockout_in_effect = 0, auto_clear_utc = NULL
     WHERE id = ? AND cleared_utc IS NULL`,
  ).run(clearedUtc, id);
}

export function setLockTimer(db: Db, id: string, autoClearUtc: string): void {
  db.prepare('UPDATE security_violations SET auto_clear_utc = ? WHERE id = ?').run(autoClearUtc, id);
}

/** Outstanding violations whose lock timer has run out by `nowUtc` (ISO texts compare in time order). */
export function dueLockTimers(db: Db, nowUtc: string): ViolationRow[] {
  return db
    .prepare(
      `SELECT * FROM security_violations
       WHERE cleared_utc IS NULL AND auto_clear_utc IS NOT NULL AND auto_clear_utc <= ? ORDER BY auto_clear_utc`,
    )
    .all(nowUtc) as ViolationRow[];
}

/** One machine's violations detected inside [fromUtc, toUtc), oldest first. */
export function violationsDetectedBetween(
  db: Db,
  vmId: string,
  fromUtc: string,
  toUtc: string,
): ViolationRow[] {
  return db
    .prepare(
      'SELECT * FROM security_violations WHERE vm_id = ? AND detected_utc >= ? AND detected_utc < ? ORDER BY detected_utc',
    )
    .all(vmId, fromUtc, toUtc) as ViolationRow[];
}
