import type { Db } from '../db/database.ts';
import type { AdminRow } from '../admin/store.ts';
import { advanceTotpStep, spendRecoveryCode, storeRecoveryCodes } from './store.ts';
import { newRecoveryCodes, totpStep } from './totp.ts';

/**
 * Accepts an authenticator code from `secret` once: a step at or before the last one used is refused,
 * so a code seen by someone else cannot be spent again.
 */
export function consumeTotp(db: Db, admin: AdminRow, secret: string, code: string): boolean {
  const step = totpStep(secret, code);
  if (step === null || step <= admin.totp_last_step) return false;
  return advanceTotpStep(db, admin.id, step);
}

/** An authenticator code or, failing that, an unused recovery code. */
export function consumeSecondFactor(db: Db, admin: AdminRow, code: string): boolean {
  if (!admin.totp_secret) return false;
  return consumeTotp(db, admin, admin.totp_secret, code) || spendRecoveryCode(db, admin.id, code);
}

export function replaceRecoveryCodes(db: Db, adminId: string): string[] {
  const codes = newRecoveryCodes();
  storeRecoveryCodes(db, adminId, codes);
  return codes;
}
