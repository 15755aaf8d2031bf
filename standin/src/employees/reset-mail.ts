import type { AppContext } from '../context.ts';
import { digest, opaqueSecret } from '../auth/tokens.ts';
import { addPasswordReset, type EmployeeRow } from './store.ts';

const RESET_LIFETIME_MS = 60 * 60_000;

/** Mails the employee a one-hour link to choose a new password; only the link's digest is stored. */
export function mailResetLink(ctx: AppContext, employee: EmployeeRow): void {
  const token = opaqueSecret();
  addPasswordReset(ctx.db, employee.id, digest(token), RESET_LIFETIME_MS);
  const link = `${ctx.settings.consoleOrigin}/employee?reset=${encodeURIComponent(token)}`;
  ctx.outbox.send(
    employee.email,
    'Reset your Orvalis password',
    `Hello ${employee.display_name},\n\nOpen this link within an hour to choose a new password:\n${link}\n\nIf you did not ask for this, ignore this message.`,
    link,
  );
}
