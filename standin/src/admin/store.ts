import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import type { Role } from '../auth/tokens.ts';
import type { AdministratorRecord, AdministratorStatus } from '../console.ts';
import { roleDefaultLevel } from './permissions.ts';
import { organizationRequiresMfa } from './org-store.ts';
import { CAPABILITIES, TABS, type Tab, type TabLevel } from './names.ts';

export { CAPABILITIES, TABS, type Tab, type TabLevel };

export const adminMigrations: Migration[] = [
  {
    id: 'admin-1',
    sql: `CREATE TABLE organizations (
      id TEXT PRIMARY KEY,
      name TEXT NOT NULL,
      created_utc TEXT NOT NULL
    );
    CREATE TABLE administrators (
      id TEXT PRIMARY KEY,
      email TEXT NOT NULL UNIQUE COLLATE NOCASE,
      display_name TEXT NOT NULL,
      role TEXT NOT NULL CHECK (role IN ('SuperAdministrator', 'Administrator', 'ReadOnlyMonitor')),
      status TEXT NOT NULL CHECK (status IN ('Active', 'Disabled', 'Locked')),
      organization_id TEXT REFERENCES organizations (id),
      password_hash TEXT NOT NULL,
      must_change_password INTEGER NOT NULL DEFAULT 0,
      totp_secret TEXT,
      totp_pending_secret TEXT,
      totp_last_step INTEGER NOT NULL DEFAULT 0,
      avatar_url TEXT,
      created_utc TEXT NOT NULL,
      last_login_utc TEXT
    );
    CREATE TABLE admin_recovery_codes (
      admin_id TEXT NOT NULL REFERENCES administrators (id) ON DELETE CASCADE,
      code_hash TEXT NOT NULL,
      used_utc TEXT,
      PRIMARY KEY (admin_id, code_hash)
    );
    CREATE TABLE admin_tab_permissions (
      admin_id TEXT NOT NULL REFERENCES administrators (id) ON DELETE CASCADE,
      tab TEXT NOT NULL,
      level TEXT NOT NULL CHECK (level IN ('None', 'ReadOnly', 'ReadWrite')),
      PRIMARY KEY (admin_id, tab)
    );
    CREATE TABLE admin_capabilities (
      admin_id TEXT NOT NULL REFERENCES administrators (id) ON DELETE CASCADE,
      capability TEXT NOT NULL,
      PRIMARY KEY (admin_id, capability)
    );
    CREATE TABLE admin_vm_permissions (
      id TEXT PRIMARY KEY,
      admin_id TEXT NOT NULL REFERENCES administrators (id) ON DELETE CASCADE,
      virtual_machine_id TEXT,
      department TEXT,
      can_view INTEGER NOT NULL DEFAULT 1,
      can_export_logs INTEGER NOT NULL DEFAULT 0,
      valid_to_utc TEXT,
      created_utc TEXT NOT NULL,
      revoked_utc TEXT,
      CHECK (virtual_machine_id IS NOT NULL OR department IS NOT NULL)
    );
    CREATE INDEX admin_vm_permissions_admin ON admin_vm_permissions (admin_id);`,
  },
  {
    id: 'admin-2',
    sql: `ALTER TABLE organizations ADD COLUMN require_mfa INTEGER NOT NULL DEFAULT 0;`,
  },
];

export interface AdminRow {
  id: string;
  email: string;
  display_name: string;
  role: Role;
  status: AdministratorStatus;
  organization_id: string | null;
  password_hash: string;
  must_change_password: number;
  totp_secret: string | null;
  totp_pending_secret: string | null;
  totp_last_step: number;
  avatar_url: string | null;
  created_utc: string;
  last_login_utc: string | null;
}

/** The administrator record as the service lists it. */
export type { AdministratorRecord };

export interface OwnAdministratorRecord extends AdministratorRecord {
  avatarUrl: string | null;
  createdUtc: string;
  canExportLogs: boolean;
  mustChangePassword: boolean;
  mfaEnabled: boolean;
  /** The organisation requires a second factor that this administrator has not set up yet. */
  mfaEnrollmentRequired: boolean;
}

export function findAdminByEmail(db: Db, email: string): AdminRow | undefined {
  return db.prepare('SELECT * FROM administrators WHERE email = ?').get(email) as AdminRow | undefined;
}

export function getAdmin(db: Db, id: string): AdminRow | undefined {
  return db.prepare('SELECT * FROM administrators WHERE id = ?').get(id) as AdminRow | undefined;
}

export function administratorRecord(row: AdminRow): AdministratorRecord {
  return {
    id: row.id,
    displayName: row.display_name,
    email: row.email,
    role: row.role,
    status: row.status,
    organizationId: row.organization_id,
    lastLoginUtc: row.last_login_utc,
  };
}

export function ownAdministratorRecord(db: Db, row: AdminRow): OwnAdministratorRecord {
  return {
    ...administratorRecord(row),
    avatarUrl: row.avatar_url,
    createdUtc: row.created_utc,
    canExportLogs: canExportLogs(db, row),
    mustChangePassword: row.must_change_password === 1,
    mfaEnabled: row.totp_secret !== null,
    mfaEnrollmentRequired: row.totp_secret === null && organizationRequiresMfa(db, row.organization_id),
  };
}

/** Live grants only: not revoked and not past their end. */
export const LIVE_GRANT = `revoked_utc IS NULL AND (valid_to_utc IS NULL OR valid_to_utc > strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))`;

export function canExportLogs(db: Db, row: AdminRow): boolean {
  if (row.role === 'SuperAdministrator') return true;
  const hit = db
    .prepare(
      `SELECT 1 FROM admin_vm_permissions WHERE admin_id = ? AND can_export_logs = 1 AND ${LIVE_GRANT} LIMIT 1`,
    )
    .get(row.id);
  return hit !== undefined;
}

/**
 * Every tab with its level: a Super Administrator holds all at ReadWrite; others hold what is stored, and a
 * tab nobody set has its role's default level.
 */
export function tabPermissions(db: Db, row: AdminRow): { tab: Tab; level: TabLevel }[] {
  if (row.role === 'SuperAdministrator') return TABS.map((tab) => ({ tab, level: 'ReadWrite' as TabLevel }));
  const stored = db
    .prepare('SELECT tab, level FROM admin_tab_permissions WHERE admin_id = ?')
    .all(row.id) as { tab: string; level: TabLevel }[];
  const byTab = new Map(stored.map((s) => [s.tab, s.level]));
  return TABS.map((tab) => ({ tab, level: byTab.get(tab) ?? roleDefaultLevel(row.role, tab) }));
}

export function tabLevel(db: Db, row: AdminRow, tab: Tab): TabLevel {
  if (row.role === 'SuperAdministrator') return 'ReadWrite';
  const r = db
    .prepare('SELECT level FROM admin_tab_permissions WHERE admin_id = ? AND tab = ?')
    .get(row.id, tab) as { level: TabLevel } | undefined;
  return r?.level ?? roleDefaultLevel(row.role, tab);
}

export function setTabLevel(db: Db, adminId: string, tab: Tab, level: TabLevel): void {
  db.prepare(
    `INSERT INTO admin_tab_permissions (admin_id, tab, level) VALUES (?, ?, ?)
     ON CONFLICT (admin_id, tab) DO UPDATE SET level = excluded.level`,
  ).run(adminId, tab, level);
}

/** Replaces the whole stored set. */
export function replaceCapabilities(db: Db, adminId: string, set: readonly string[]): void {
  db.transaction(() => {
    db.prepare('DELETE FROM admin_capabilities WHERE admin_id = ?').run(adminId);
    const insert = db.prepare('INSERT INTO admin_capabilities (admin_id, capability) VALUES (?, ?)');
    for (const c of set) insert.run(adminId, c);
  })();
}

export interface VmPermission {
  id: string;
  virtualMachineId: string | null;
  department: string | null;
  canView: boolean;
  canExportLogs: boolean;
  validToUtc: string | null;
  revokedUtc: string | null;
}

interface GrantRow {
  id: string;
  admin_id: string;
  virtual_machine_id: string | null;
  department: string | null;
  can_view: number;
  can_export_logs: number;
  valid_to_utc: string | null;
  revoked_utc: string | null;
}

function vmPermission(r: GrantRow): VmPermission {
  return {
    id: r.id,
    virtualMachineId: r.virtual_machine_id,
    department: r.department,
    canView: r.can_view === 1,
    canExportLogs: r.can_export_logs === 1,
    validToUtc: r.valid_to_utc,
    revokedUtc: r.revoked_utc,
  };
}

/** Every grant of an administrator, revoked ones included, oldest first. */
export function vmPermissions(db: Db, adminId: string): VmPermission[] {
  return (
    db
      .prepare('SELECT * FROM admin_vm_permissions WHERE admin_id = ? ORDER BY created_utc, id')
      .all(adminId) as GrantRow[]
  ).map(vmPermission);
}

export function insertVmPermission(
  db: Db,
  adminId: string,
  g: Omit<VmPermission, 'id' | 'revokedUtc'>,
): VmPermission {
  const id = randomUUID();
  db.prepare(
    `INSERT INTO admin_vm_permissions (id, admin_id, virtual_machine_id, department, can_view, can_export_logs,
       valid_to_utc, created_utc) VALUES (?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    id,
    adminId,
    g.virtualMachineId,
    g.department,
    g.canView ? 1 : 0,
    g.canExportLogs ? 1 : 0,
    g.validToUtc,
    new Date().toISOString(),
  );
  return vmPermission(db.prepare('SELECT * FROM admin_vm_permissions WHERE id = ?').get(id) as GrantRow);
}

/** Marks a grant revoked (once); yields its administrator, or null when there is no such grant. */
export function revokeVmPermission(
  db: Db,
  permissionId: string,
): { adminId: string; grant: VmPermission } | null {
  const row = db.prepare('SELECT * FROM admin_vm_permissions WHERE id = ?').get(permissionId) as
    GrantRow | undefined;
  if (!row) return null;
  db.prepare('UPDATE admin_vm_permissions SET revoked_utc = ? WHERE id = ? AND revoked_utc IS NULL').run(
    new Date().toISOString(),
    permissionId,
  );
  return { adminId: row.admin_id, grant: vmPermission(row) };
}

export function setAdministratorOrganization(db: Db, adminId: string, organizationId: string | null): void {
  db.prepare('UPDATE administrators SET organization_id = ? WHERE id = ?').run(organizationId, adminId);
}

/** A Super Administrator is cross-tenant: becoming one drops the organisation. */
export function setAdministratorRole(db: Db, adminId: string, role: Role): void {
  db.prepare(
    `UPDATE administrators SET role = ?,
       organization_id = CASE WHEN ? = 'SuperAdministrator' THEN NULL ELSE organization_id END WHERE id = ?`,
  ).run(role, role, adminId);
}

export function capabilities(db: Db, row: AdminRow): string[] {
  if (row.role === 'SuperAdministrator') return [...CAPABILITIES];
  const stored = db.prepare('SELECT capability FROM admin_capabilities WHERE admin_id = ?').all(row.id) as {
    capability: string;
  }[];
  const held = new Set(stored.map((s) => s.capability));
  return CAPABILITIES.filter((c) => held.has(c));
}

export function allAdministrators(db: Db): AdminRow[] {
  return db.prepare('SELECT * FROM administrators ORDER BY display_name, id').all() as AdminRow[];
}

export function administratorCount(db: Db): number {
  return (db.prepare('SELECT COUNT(*) AS n FROM administrators').get() as { n: number }).n;
}

export function recordSignIn(db: Db, adminId: string, at = new Date()): void {
  db.prepare('UPDATE administrators SET last_login_utc = ? WHERE id = ?').run(at.toISOString(), adminId);
}

/** A new password; a pending "must change" is settled by it. */
export function setAdministratorPassword(db: Db, adminId: string, hash: string): void {
  db.prepare('UPDATE administrators SET password_hash = ?, must_change_password = 0 WHERE id = ?').run(
    hash,
    adminId,
  );
}

export function setAdministratorStatus(db: Db, adminId: string, status: AdministratorStatus): void {
  db.prepare('UPDATE administrators SET status = ? WHERE id = ?').run(status, adminId);
}

export function insertOrganization(db: Db, id: string, name: string): void {
  db.prepare('INSERT INTO organizations (id, name, created_utc) VALUES (?, ?, ?)').run(
    id,
    name,
    new Date().toISOString(),
  );
}

export interface NewAdministrator {
  id: string;
  email: string;
  displayName: string;
  role: Role;
  status: AdministratorStatus;
  organizationId: string | null;
  passwordHash: string;
  mustChangePassword: boolean;
  totpSecret: string | null;
  tabs: Record<string, TabLevel>;
  capabilities: string[];
  /** Departments granted for viewing, with or without the right to export logs. */
  departments: string[];
  exportLogs: boolean;
}

export function insertAdministrator(db: Db, a: NewAdministrator): void {
  const now = new Date().toISOString();
  db.prepare(
    `INSERT INTO administrators (id, email, display_name, role, status, organization_id, password_hash,
       must_change_password, totp_secret, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  ).run(
    a.id,
    a.email,
    a.displayName,
    a.role,
    a.status,
    a.organizationId,
    a.passwordHash,
    a.mustChangePassword ? 1 : 0,
    a.totpSecret,
    now,
  );
  const insertTab = db.prepare('INSERT INTO admin_tab_permissions (admin_id, tab, level) VALUES (?, ?, ?)');
  for (const [tab, level] of Object.entries(a.tabs)) insertTab.run(a.id, tab, level);
  const insertCap = db.prepare('INSERT INTO admin_capabilities (admin_id, capability) VALUES (?, ?)');
  for (const c of a.capabilities) insertCap.run(a.id, c);
  const insertGrant = db.prepare(
    `INSERT INTO admin_vm_permissions (id, admin_id, department, can_view, can_export_logs, created_utc)
     VALUES (?, ?, ?, 1, ?, ?)`,
  );
  for (const d of a.departments) insertGrant.run(randomUUID(), a.id, d, a.exportLogs ? 1 : 0, now);
}

/** Grants on a machine name it without a foreign key; a grant to a machine that is gone means nothing. */
export function dropMachineGrants(db: Db, vmId: string): void {
  db.prepare('DELETE FROM admin_vm_permissions WHERE virtual_machine_id = ?').run(vmId);
}

export function setAdministratorAvatar(db: Db, adminId: string, avatarUrl: string | null): void {
  db.prepare('UPDATE administrators SET avatar_url = ? WHERE id = ?').run(avatarUrl, adminId);
}

/** A password set by a Super Administrator: temporary, so the owner must change it at next sign-in. */
export function setTemporaryPassword(db: Db, adminId: string, hash: string): void {
  db.prepare('UPDATE administrators SET password_hash = ?, must_change_password = 1 WHERE id = ?').run(
    hash,
    adminId,
  );
}

export function activeSuperAdministratorCount(db: Db): number {
  return (
    db
      .prepare(
        "SELECT COUNT(*) AS n FROM administrators WHERE role = 'SuperAdministrator' AND status = 'Active'",
      )
      .get() as { n: number }
  ).n;
}
