import type { Db } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { digest } from './tokens.ts';
import { newRecoveryCodes, normaliseRecoveryCode, totpStep } from './totp.ts';

/**
 * Accepts an authenticator code from `secret` once: a step at or before the last one used is refused,
 * so a code seen by someone else cannot be spent again.
 */
export function consumeTotp(db: Db, admin: AdminRow, secret: string, code: string): boolean {
  const step = totpStep(secret, code);
  if (step === null || step <= admin.totp_last_step) return false;
  const changed = db
    .prepare('UPDATE administrators SET totp_last_step = ? WHERE id = ? AND totp_last_step < ?')
    .run(step, admin.id, step).changes;
  return changed === 1;
}

export function consumeRecoveryCode(db: Db, adminId: string, code: string): boolean {
  const changed = db
    .prepare(
      'UPDATE admin_recovery_codes SET used_utc = ? WHERE admin_id = ? AND code_hash = ? AND used_utc IS NULL',
    )
    .run(new Date().toISOString(), adminId, digest(normaliseRecoveryCode(code))).changes;
  return changed === 1;
}

/** An authenticator code or, failing that, an unused recovery code. */
export function consumeSecondFactor(db: Db, admin: AdminRow, code: string): boolean {
  if (!admin.totp_secret) return false;
  return consumeTotp(db, admin, admin.totp_secret, code) || consumeRecoveryCode(db, admin.id, code);
}

export function replaceRecoveryCodes(db: Db, adminId: string): string[] {
  const codes = newRecoveryCodes();
  db.transaction(() => {
    db.prepare('DELETE FROM admin_recovery_codes WHERE admin_id = ?').run(adminId);
    const insert = db.prepare('INSERT INTO admin_recovery_codes (admin_id, code_hash) VALUES (?, ?)');
    for (const c of codes) insert.run(adminId, digest(normaliseRecoveryCode(c)));
  })();
  return codes;
}

export function recoveryCodesRemaining(db: Db, adminId: string): number {
  return (
    db
      .prepare('SELECT COUNT(*) AS n FROM admin_recovery_codes WHERE admin_id = ? AND used_utc IS NULL')
      .get(adminId) as {
      n: number;
    }
  ).n;
}
