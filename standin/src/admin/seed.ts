import type { AppContext } from '../context.ts';
import { hashPassword } from '../auth/passwords.ts';
import { newTotpSecret } from '../auth/totp.ts';
import { ADMINS, DEMO_ORGANIZATION_ID } from '../seed/estate.ts';
import { insertAdministrator, insertOrganization } from './store.ts';

/** The demo organisation and its administrators, in every role and account state. */
export async function seedAdministrators(ctx: AppContext): Promise<void> {
  insertOrganization(ctx.db, DEMO_ORGANIZATION_ID, 'Orvalis Demo');
  // Every seeded account has the same published demo password, so one hash serves them all and keeps
  // start-up quick; any password set later gets its own salt.
  const hash = await hashPassword(ctx.settings.demoPassword, ctx.settings.passwordHashCost);
  for (const a of ADMINS) {
    insertAdministrator(ctx.db, {
      id: `adm-${a.key}`,
      email: a.email,
      displayName: a.displayName,
      role: a.role,
      status: a.status,
      organizationId: a.role === 'SuperAdministrator' ? null : DEMO_ORGANIZATION_ID,
      passwordHash: hash,
      mustChangePassword: a.mustChangePassword === true,
      totpSecret: a.totp ? newTotpSecret() : null,
      tabs: a.tabs ?? {},
      capabilities: a.capabilities ?? [],
      departments: a.departments ?? [],
      exportLogs: a.exportLogs === true,
    });
  }
}
