import type { Db, Migration } from '../db/database.ts';

export const employeeMigrations: Migration[] = [
  {
    id: 'employees-1',
    sql: `CREATE TABLE employee_accounts (
      id TEXT PRIMARY KEY,
      email TEXT NOT NULL UNIQUE COLLATE NOCASE,
      display_name TEXT NOT NULL,
      password_hash TEXT NOT NULL,
      status TEXT NOT NULL CHECK (status IN ('Active', 'PendingApproval', 'Disabled', 'Rejected')),
      must_change_password INTEGER NOT NULL DEFAULT 0,
      virtual_machine_id TEXT REFERENCES vms (id) ON DELETE SET NULL,
      job_title TEXT NOT NULL DEFAULT '',
      phone TEXT,
      avatar_url TEXT,
      audio_consent_granted_utc TEXT,
      remote_control_consent_granted_utc TEXT,
      microphone_consent_granted_utc TEXT,
      created_utc TEXT NOT NULL,
      last_login_utc TEXT
    );
    CREATE TABLE employee_sessions (
      jti TEXT PRIMARY KEY,
      employee_id TEXT NOT NULL REFERENCES employee_accounts (id) ON DELETE CASCADE,
      created_utc TEXT NOT NULL,
      expires_utc TEXT NOT NULL,
      revoked_utc TEXT
    );
    CREATE TABLE employee_password_resets (
      token_hash TEXT PRIMARY KEY,
      employee_id TEXT NOT NULL REFERENCES employee_accounts (id) ON DELETE CASCADE,
      created_utc TEXT NOT NULL,
      expires_utc TEXT NOT NULL,
      used_utc TEXT
    );`,
  },
];

export type EmployeeStatus = 'Active' | 'PendingApproval' | 'Disabled' | 'Rejected';

export interface EmployeeRow {
  id: string;
  email: string;
  display_name: string;
  password_hash: string;
  status: EmployeeStatus;
  must_change_password: number;
  virtual_machine_id: string | null;
  job_title: string;
  phone: string | null;
  avatar_url: string | null;
  audio_consent_granted_utc: string | null;
  remote_control_consent_granted_utc: string | null;
  microphone_consent_granted_utc: string | null;
  created_utc: string;
  last_login_utc: string | null;
}

/** The employee profile: what the portal reads about its own account. */
// A type alias rather than an interface, so that it fits the console's open-ended profile record.
export type EmployeeProfile = {
  id: string;
  displayName: string;
  email: string;
  jobTitle: string;
  phone: string | null;
  avatarUrl: string | null;
  status: EmployeeStatus;
  mustChangePassword: boolean;
  virtualMachineId: string | null;
  audioConsentGrantedUtc: string | null;
  remoteControlConsentGrantedUtc: string | null;
  microphoneConsentGrantedUtc: string | null;
  lastLoginUtc: string | null;
};

export function employeeProfile(r: EmployeeRow): EmployeeProfile {
  return {
    id: r.id,
    displayName: r.display_name,
    email: r.email,
    jobTitle: r.job_title,
    phone: r.phone,
    avatarUrl: r.avatar_url,
    status: r.status,
    mustChangePassword: r.must_change_password === 1,
    virtualMachineId: r.virtual_machine_id,
    audioConsentGrantedUtc: r.audio_consent_granted_utc,
    remoteControlConsentGrantedUtc: r.remote_control_consent_granted_utc,
    microphoneConsentGrantedUtc: r.microphone_consent_granted_utc,
    lastLoginUtc: r.last_login_utc,
  };
}

export function findEmployeeByEmail(db: Db, email: string): EmployeeRow | undefined {
  return db.prepare('SELECT * FROM employee_accounts WHERE email = ?').get(email) as EmployeeRow | undefined;
}

export function getEmployee(db: Db, id: string): EmployeeRow | undefined {
  return db.prepare('SELECT * FROM employee_accounts WHERE id = ?').get(id) as EmployeeRow | undefined;
}

export function sessionIsLive(db: Db, jti: string, employeeId: string): boolean {
  const r = db
    .prepare('SELECT revoked_utc, expires_utc FROM employee_sessions WHERE jti = ? AND employee_id = ?')
    .get(jti, employeeId) as { revoked_utc: string | null; expires_utc: string } | undefined;
  return r !== undefined && r.revoked_utc === null && r.expires_utc > new Date().toISOString();
}

export function revokeEmployeeSessions(db: Db, employeeId: string, exceptJti: string | null = null): void {
  db.prepare(
    'UPDATE employee_sessions SET revoked_utc = ? WHERE employee_id = ? AND revoked_utc IS NULL AND jti IS NOT ?',
  ).run(new Date().toISOString(), employeeId, exceptJti);
}

export function employeeOnMachine(db: Db, vmId: string): boolean {
  return (
    db.prepare('SELECT 1 FROM employee_accounts WHERE virtual_machine_id = ? LIMIT 1').get(vmId) !== undefined
  );
}

export interface NewEmployee {
  id: string;
  email: string;
  displayName: string;
  passwordHash: string;
  status: EmployeeStatus;
  mustChangePassword: boolean;
  virtualMachineId: string | null;
  jobTitle: string;
}

export function insertEmployee(db: Db, e: NewEmployee): void {
  db.prepare(
    `INSERT INTO employee_accounts (id, email, display_name, password_hash, status, must_change_password,
       virtual_machine_id, job_title, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    e.id,
    e.email,
    e.displayName,
    e.passwordHash,
    e.status,
    e.mustChangePassword ? 1 : 0,
    e.virtualMachineId,
    e.jobTitle,
    new Date().toISOString(),
  );
}

/** Opens a portal session (the token's id) and notes the sign-in. */
export function openEmployeeSession(
  db: Db,
  employeeId: string,
  jti: string,
  ttlSeconds: number,
  now = new Date(),
): void {
  db.transaction(() => {
    db.prepare(
      'INSERT INTO employee_sessions (jti, employee_id, created_utc, expires_utc) VALUES (?, ?, ?, ?)',
    ).run(jti, employeeId, now.toISOString(), new Date(now.getTime() + ttlSeconds * 1000).toISOString());
    db.prepare('UPDATE employee_accounts SET last_login_utc = ? WHERE id = ?').run(
      now.toISOString(),
      employeeId,
    );
  })();
}

export function endEmployeeSession(db: Db, jti: string): void {
  db.prepare('UPDATE employee_sessions SET revoked_utc = ? WHERE jti = ? AND revoked_utc IS NULL').run(
    new Date().toISOString(),
    jti,
  );
}

export function setEmployeePassword(db: Db, employeeId: string, hash: string): void {
  db.prepare('UPDATE employee_accounts SET password_hash = ?, must_change_password = 0 WHERE id = ?').run(
    hash,
    employeeId,
  );
}

export function addPasswordReset(db: Db, employeeId: string, tokenHash: string, lifetimeMs: number): void {
  const now = Date.now();
  db.prepare(
    'INSERT INTO employee_password_resets (token_hash, employee_id, created_utc, expires_utc) VALUES (?, ?, ?, ?)',
  ).run(tokenHash, employeeId, new Date(now).toISOString(), new Date(now + lifetimeMs).toISOString());
}

/**
 * Spends an open reset link, and every other open link of the account with it; yields the account, or
 * undefined when the link is unknown, spent or expired.
 */
/** Whether a reset token is known, unused and unexpired; nothing is spent. */
export function passwordResetUsable(db: Db, tokenHash: string): boolean {
  return (
    db
      .prepare(
        'SELECT 1 FROM employee_password_resets WHERE token_hash = ? AND used_utc IS NULL AND expires_utc > ?',
      )
      .get(tokenHash, new Date().toISOString()) !== undefined
  );
}

export function spendPasswordReset(db: Db, tokenHash: string): string | undefined {
  const row = db
    .prepare(
      'SELECT employee_id FROM employee_password_resets WHERE token_hash = ? AND used_utc IS NULL AND expires_utc > ?',
    )
    .get(tokenHash, new Date().toISOString()) as { employee_id: string } | undefined;
  if (!row) return undefined;
  db.prepare(
    'UPDATE employee_password_resets SET used_utc = ? WHERE employee_id = ? AND used_utc IS NULL',
  ).run(new Date().toISOString(), row.employee_id);
  return row.employee_id;
}

/** The account record the console's Employees page reads. */
export interface EmployeeAccountRecord {
  id: string;
  displayName: string;
  email: string;
  status: EmployeeStatus;
  mustChangePassword: boolean;
  virtualMachineId: string | null;
  lastLoginUtc: string | null;
  avatarUrl: string | null;
}

export function employeeAccountRecord(r: EmployeeRow): EmployeeAccountRecord {
  return {
    id: r.id,
    displayName: r.display_name,
    email: r.email,
    status: r.status,
    mustChangePassword: r.must_change_password === 1,
    virtualMachineId: r.virtual_machine_id,
    lastLoginUtc: r.last_login_utc,
    avatarUrl: r.avatar_url,
  };
}

/** Every account, newest first. */
export function allEmployees(db: Db): EmployeeRow[] {
  return db
    .prepare('SELECT * FROM employee_accounts ORDER BY created_utc DESC, display_name')
    .all() as EmployeeRow[];
}

/** An account other than `exceptId` that holds the machine now or waits to (a rejected or disabled one no longer does). */
export function liveAccountOnMachine(
  db: Db,
  vmId: string,
  exceptId: string | null = null,
): EmployeeRow | undefined {
  return db
    .prepare(
      `SELECT * FROM employee_accounts WHERE virtual_machine_id = ? AND status IN ('Active', 'PendingApproval')
         AND id IS NOT ? LIMIT 1`,
    )
    .get(vmId, exceptId) as EmployeeRow | undefined;
}

export function setEmployeeStatus(db: Db, employeeId: string, status: EmployeeStatus): void {
  db.prepare('UPDATE employee_accounts SET status = ? WHERE id = ?').run(status, employeeId);
}

/** A temporary password: the previous one stops working and the employee must choose their own. */
export function setEmployeeTemporaryPassword(db: Db, employeeId: string, hash: string): void {
  db.prepare('UPDATE employee_accounts SET password_hash = ?, must_change_password = 1 WHERE id = ?').run(
    hash,
    employeeId,
  );
}

/** Removes the account; its sessions, reset links and support conversation go with it. */
export function deleteEmployee(db: Db, employeeId: string): void {
  db.prepare('DELETE FROM employee_accounts WHERE id = ?').run(employeeId);
}
