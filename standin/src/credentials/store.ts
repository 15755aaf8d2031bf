import { randomUUID } from 'node:crypto';
import type { Db, Migration } from '../db/database.ts';
import { digest } from '../auth/tokens.ts';

export const credentialMigrations: Migration[] = [
  {
    id: 'credentials-1',
    sql: `CREATE TABLE uninstall_passwords (
      vm_id TEXT PRIMARY KEY REFERENCES vms (id) ON DELETE CASCADE,
      sealed TEXT NOT NULL,
      updated_utc TEXT NOT NULL
    );
    CREATE TABLE enrollment_tokens (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      token_hash TEXT NOT NULL UNIQUE,
      created_utc TEXT NOT NULL,
      expires_utc TEXT NOT NULL,
      used_utc TEXT
    );
    CREATE TABLE device_certificates (
      id TEXT PRIMARY KEY,
      vm_id TEXT NOT NULL REFERENCES vms (id) ON DELETE CASCADE,
      thumbprint TEXT NOT NULL,
      status TEXT NOT NULL,
      issued_utc TEXT NOT NULL,
      expires_utc TEXT NOT NULL,
      revoked_utc TEXT
    );
    CREATE INDEX device_certificates_vm ON device_certificates (vm_id, issued_utc);`,
  },
];

export function sealedUninstallPassword(db: Db, vmId: string): string | undefined {
  return (
    db.prepare('SELECT sealed FROM uninstall_passwords WHERE vm_id = ?').get(vmId) as
      { sealed: string } | undefined
  )?.sealed;
}

export function storeUninstallPassword(db: Db, vmId: string, sealed: string | null): void {
  if (sealed === null) {
    db.prepare('DELETE FROM uninstall_passwords WHERE vm_id = ?').run(vmId);
    return;
  }
  db.prepare(
    `INSERT INTO uninstall_passwords (vm_id, sealed, updated_utc) VALUES (?, ?, ?)
     ON CONFLICT (vm_id) DO UPDATE SET sealed = excluded.sealed, updated_utc = excluded.updated_utc`,
  ).run(vmId, sealed, new Date().toISOString());
}

/** Only the token's digest is kept. */
export function insertEnrollmentToken(db: Db, vmId: string, token: string, now: Date, expires: Date): void {
  db.prepare(
    `INSERT INTO enrollment_tokens (id, vm_id, token_hash, created_utc, expires_utc) VALUES (?, ?, ?, ?, ?)`,
  ).run(randomUUID(), vmId, digest(token), now.toISOString(), expires.toISOString());
}

/**
 * Spends a token of `vmId` if it is unused and unexpired; true when it was spent by this call. One
 * statement, so two redemptions racing cannot both win.
 */
export function spendEnrollmentToken(db: Db, vmId: string, token: string, now: Date): boolean {
  const result = db
    .prepare(
      `UPDATE enrollment_tokens SET used_utc = ?
       WHERE vm_id = ? AND token_hash = ? AND used_utc IS NULL AND expires_utc > ?`,
    )
    .run(now.toISOString(), vmId, digest(token), now.toISOString());
  return result.changes === 1;
}

export interface CertificateRow {
  id: string;
  vm_id: string;
  thumbprint: string;
  status: string;
  issued_utc: string;
  expires_utc: string;
  revoked_utc: string | null;
}

export function insertCertificate(db: Db, row: Omit<CertificateRow, 'revoked_utc'>): void {
  db.prepare(
    `INSERT INTO device_certificates (id, vm_id, thumbprint, status, issued_utc, expires_utc)
     VALUES (@id, @vm_id, @thumbprint, @status, @issued_utc, @expires_utc)`,
  ).run(row);
}

export function certificatesOf(db: Db, vmId: string): CertificateRow[] {
  return db
    .prepare('SELECT * FROM device_certificates WHERE vm_id = ? ORDER BY issued_utc DESC, id')
    .all(vmId) as CertificateRow[];
}

export function getCertificate(db: Db, id: string): CertificateRow | undefined {
  return db.prepare('SELECT * FROM device_certificates WHERE id = ?').get(id) as CertificateRow | undefined;
}

export function markRevoked(db: Db, id: string, now: Date): void {
  db.prepare(`UPDATE device_certificates SET status = 'Revoked', revoked_utc = ? WHERE id = ?`).run(
    now.toISOString(),
    id,
  );
}
