// Sign-in sessions (refresh-token families), single sign-on connections and second-factor codes.
import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { digest, opaqueSecret } from './tokens.ts';
import { normaliseRecoveryCode } from './totp.ts';

const refreshMigrations: Migration[] = [
  {
    id: 'auth-1',
    sql: `CREATE TABLE refresh_tokens (
      token_hash TEXT PRIMARY KEY,
      family_id TEXT NOT NULL,
      admin_id TEXT NOT NULL REFERENCES administrators (id) ON DELETE CASCADE,
      created_utc TEXT NOT NULL,
      expires_utc TEXT NOT NULL,
      used_utc TEXT,
      revoked_utc TEXT
    );
    CREATE INDEX refresh_tokens_family ON refresh_tokens (family_id);
    CREATE INDEX refresh_tokens_admin ON refresh_tokens (admin_id);`,
  },
];

export const REFRESH_COOKIE = 'orvalis_refresh';

export interface RefreshRow {
  token_hash: string;
  family_id: string;
  admin_id: string;
  created_utc: string;
  expires_utc: string;
  used_utc: string | null;
  revoked_utc: string | null;
}

/** Issues a refresh secret in a family (a new family at sign-in); only its digest is kept. */
export function issueRefresh(db: Db, adminId: string, ttlSeconds: number, familyId: string): string {
  const secret = opaqueSecret();
  const now = new Date();
  db.prepare(
    'INSERT INTO refresh_tokens (token_hash, family_id, admin_id, created_utc, expires_utc) VALUES (?, ?, ?, ?, ?)',
  ).run(
    digest(secret),
    familyId,
    adminId,
    now.toISOString(),
    new Date(now.getTime() + ttlSeconds * 1000).toISOString(),
  );
  return secret;
}

export type RefreshOutcome =
  | { kind: 'rotated'; adminId: string; familyId: string; secret: string }
  | { kind: 'unknown' }
  | { kind: 'expired'; adminId: string }
  | { kind: 'revoked'; adminId: string }
  | { kind: 'reused'; adminId: string; familyId: string };

/**
 * Spends a refresh secret: a live one is marked used and replaced by a new one in its family; one that was
 * already used means it leaked, so the whole family is revoked.
 */
export function rotateRefresh(db: Db, secret: string, ttlSeconds: number): RefreshOutcome {
  return db.transaction((): RefreshOutcome => {
    const row = db.prepare('SELECT * FROM refresh_tokens WHERE token_hash = ?').get(digest(secret)) as
      RefreshRow | undefined;
    if (!row) return { kind: 'unknown' };
    const now = new Date().toISOString();
    if (row.revoked_utc) return { kind: 'revoked', adminId: row.admin_id };
    if (row.used_utc) {
      revokeFamily(db, row.family_id);
      return { kind: 'reused', adminId: row.admin_id, familyId: row.family_id };
    }
    if (row.expires_utc <= now) return { kind: 'expired', adminId: row.admin_id };
    db.prepare('UPDATE refresh_tokens SET used_utc = ? WHERE token_hash = ?').run(now, row.token_hash);
    return {
      kind: 'rotated',
      adminId: row.admin_id,
      familyId: row.family_id,
      secret: issueRefresh(db, row.admin_id, ttlSeconds, row.family_id),
    };
  })();
}

export function revokeFamily(db: Db, familyId: string): void {
  db.prepare('UPDATE refresh_tokens SET revoked_utc = ? WHERE family_id = ? AND revoked_utc IS NULL').run(
    new Date().toISOString(),
    familyId,
  );
}

/** Revokes the family a secret belongs to; yields its administrator, or null for an unknown secret. */
export function revokeBySecret(db: Db, secret: string): string | null {
  const row = db.prepare('SELECT * FROM refresh_tokens WHERE token_hash = ?').get(digest(secret)) as
    RefreshRow | undefined;
  if (!row) return null;
  revokeFamily(db, row.family_id);
  return row.admin_id;
}

export function familyOf(db: Db, secret: string): string | null {
  const row = db.prepare('SELECT family_id FROM refresh_tokens WHERE token_hash = ?').get(digest(secret)) as
    { family_id: string } | undefined;
  return row?.family_id ?? null;
}

/** Signs an administrator out everywhere except, optionally, one family (the session making the change). */
export function revokeAdminRefresh(db: Db, adminId: string, exceptFamily: string | null = null): void {
  db.prepare(
    'UPDATE refresh_tokens SET revoked_utc = ? WHERE admin_id = ? AND revoked_utc IS NULL AND family_id IS NOT ?',
  ).run(new Date().toISOString(), adminId, exceptFamily);
}

const ssoMigrations: Migration[] = [
  {
    id: 'sso-1',
    sql: `CREATE TABLE sso_connections (
      id TEXT PRIMARY KEY,
      display_name TEXT NOT NULL,
      organization_id TEXT,
      enabled INTEGER NOT NULL DEFAULT 1,
      created_utc TEXT NOT NULL
    );`,
  },
  {
    id: 'sso-2',
    sql: `ALTER TABLE sso_connections ADD COLUMN authority TEXT NOT NULL DEFAULT '';
    ALTER TABLE sso_connections ADD COLUMN client_id TEXT NOT NULL DEFAULT '';
    ALTER TABLE sso_connections ADD COLUMN client_secret_sealed TEXT;
    ALTER TABLE sso_connections ADD COLUMN allowed_email_domains TEXT NOT NULL DEFAULT '';
    ALTER TABLE sso_connections ADD COLUMN jit_provisioning_enabled INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE sso_connections ADD COLUMN default_role TEXT NOT NULL DEFAULT 'ReadOnlyMonitor';`,
  },
];

export interface SsoConnectionRow {
  id: string;
  display_name: string;
  organization_id: string | null;
  enabled: number;
  created_utc: string;
  authority: string;
  client_id: string;
  /** The client secret sealed with the install's key; never handed out. */
  client_secret_sealed: string | null;
  allowed_email_domains: string;
  jit_provisioning_enabled: number;
  default_role: string;
}

export function enabledConnections(db: Db): SsoConnectionRow[] {
  return db
    .prepare('SELECT * FROM sso_connections WHERE enabled = 1 ORDER BY display_name')
    .all() as SsoConnectionRow[];
}

export function getConnection(db: Db, id: string): SsoConnectionRow | undefined {
  return db.prepare('SELECT * FROM sso_connections WHERE id = ? AND enabled = 1').get(id) as
    SsoConnectionRow | undefined;
}

export function allConnections(db: Db): SsoConnectionRow[] {
  return db.prepare('SELECT * FROM sso_connections ORDER BY display_name, id').all() as SsoConnectionRow[];
}

/** Enabled or not: the management calls see every connection. */
export function findConnection(db: Db, id: string): SsoConnectionRow | undefined {
  return db.prepare('SELECT * FROM sso_connections WHERE id = ?').get(id) as SsoConnectionRow | undefined;
}

export interface SsoConnectionFields {
  organizationId: string;
  displayName: string;
  authority: string;
  clientId: string;
  allowedEmailDomains: string;
  jitProvisioningEnabled: boolean;
  defaultRole: string;
  enabled: boolean;
}

export function saveConnection(
  db: Db,
  id: string,
  f: SsoConnectionFields,
  /** The sealed secret; undefined keeps the stored one. */
  sealedSecret: string | undefined,
): void {
  const values = [
    f.displayName,
    f.organizationId,
    f.enabled ? 1 : 0,
    f.authority,
    f.clientId,
    f.allowedEmailDomains,
    f.jitProvisioningEnabled ? 1 : 0,
    f.defaultRole,
  ];
  if (findConnection(db, id)) {
    db.prepare(
      `UPDATE sso_connections SET display_name = ?, organization_id = ?, enabled = ?, authority = ?, client_id = ?,
         allowed_email_domains = ?, jit_provisioning_enabled = ?, default_role = ? WHERE id = ?`,
    ).run(...values, id);
  } else {
    db.prepare(
      `INSERT INTO sso_connections (display_name, organization_id, enabled, authority, client_id,
         allowed_email_domains, jit_provisioning_enabled, default_role, id, created_utc)
       VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
    ).run(...values, id, new Date().toISOString());
  }
  if (sealedSecret !== undefined)
    db.prepare('UPDATE sso_connections SET client_secret_sealed = ? WHERE id = ?').run(sealedSecret, id);
}

export function deleteConnection(db: Db, id: string): boolean {
  return db.prepare('DELETE FROM sso_connections WHERE id = ?').run(id).changes === 1;
}

export const authMigrations: Migration[] = [...refreshMigrations, ...ssoMigrations];

/** Moves the last accepted authenticator step forward; false when `step` is not past it (a replay). */
export function advanceTotpStep(db: Db, adminId: string, step: number): boolean {
  return (
    db
      .prepare('UPDATE administrators SET totp_last_step = ? WHERE id = ? AND totp_last_step < ?')
      .run(step, adminId, step).changes === 1
  );
}

export function spendRecoveryCode(db: Db, adminId: string, code: string): boolean {
  const changed = db
    .prepare(
      'UPDATE admin_recovery_codes SET used_utc = ? WHERE admin_id = ? AND code_hash = ? AND used_utc IS NULL',
    )
    .run(new Date().toISOString(), adminId, digest(normaliseRecoveryCode(code))).changes;
  return changed === 1;
}

export function storeRecoveryCodes(db: Db, adminId: string, codes: string[]): void {
  db.transaction(() => {
    db.prepare('DELETE FROM admin_recovery_codes WHERE admin_id = ?').run(adminId);
    const insert = db.prepare('INSERT INTO admin_recovery_codes (admin_id, code_hash) VALUES (?, ?)');
    for (const c of codes) insert.run(adminId, digest(normaliseRecoveryCode(c)));
  })();
}

export function recoveryCodesRemaining(db: Db, adminId: string): number {
  return (
    db
      .prepare('SELECT COUNT(*) AS n FROM admin_recovery_codes WHERE admin_id = ? AND used_utc IS NULL')
      .get(adminId) as { n: number }
  ).n;
}

export function beginTotpEnrollment(db: Db, adminId: string, secret: string): void {
  db.prepare('UPDATE administrators SET totp_pending_secret = ? WHERE id = ?').run(secret, adminId);
}

export function confirmTotpEnrollment(db: Db, adminId: string): void {
  db.prepare(
    'UPDATE administrators SET totp_secret = totp_pending_secret, totp_pending_secret = NULL WHERE id = ?',
  ).run(adminId);
}

export function removeTotp(db: Db, adminId: string): void {
  db.transaction(() => {
    db.prepare('UPDATE administrators SET totp_secret = NULL, totp_pending_secret = NULL WHERE id = ?').run(
      adminId,
    );
    db.prepare('DELETE FROM admin_recovery_codes WHERE admin_id = ?').run(adminId);
  })();
}

/**
 * Opens a sign-in session with no refresh cookie handed out (access tokens minted in-process, for tests and
 * tools); it lives as long as a cookie would and ends like any other session.
 */
export function openSessionWithoutCookie(db: Db, adminId: string, ttlSeconds: number): string {
  const familyId = randomUUID();
  issueRefresh(db, adminId, ttlSeconds, familyId);
  return familyId;
}

/** A session lives while its current refresh token is neither spent, revoked nor expired. */
export function adminSessionIsLive(db: Db, familyId: string, adminId: string): boolean {
  return (
    db
      .prepare(
        `SELECT 1 FROM refresh_tokens WHERE family_id = ? AND admin_id = ? AND used_utc IS NULL
           AND revoked_utc IS NULL AND expires_utc > ? LIMIT 1`,
      )
      .get(familyId, adminId, new Date().toISOString()) !== undefined
  );
}
