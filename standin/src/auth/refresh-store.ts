import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { digest, opaqueSecret } from './tokens.ts';

export const authMigrations: Migration[] = [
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
export function issueRefresh(
  db: Db,
  adminId: string,
  ttlSeconds: number,
  familyId: string = randomUUID(),
): string {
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
  | { kind: 'rotated'; adminId: string; secret: string }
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
