// Just-in-time administrators: created at their first single sign-on when the connection allows it.
import { createHash, randomUUID, timingSafeEqual } from 'node:crypto';
import type { AppContext } from '../context.ts';
import type { Role } from './tokens.ts';
import { getAdmin, insertAdministrator, type AdminRow } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { hashPassword } from './passwords.ts';
import { opaqueSecret } from './tokens.ts';
import type { SsoConnectionRow } from './store.ts';

/**
 * The stand-in provider's directory holds everyone, all with the demo password (a setting); it stands for
 * the identity provider's own account check.
 */
export function directoryPasswordMatches(ctx: AppContext, password: string): boolean {
  const a = createHash('sha256').update(password).digest();
  const b = createHash('sha256').update(ctx.settings.demoPassword).digest();
  return timingSafeEqual(a, b);
}

/** "jo.smith-lee@x.test" gives "Jo Smith Lee". */
export function nameFromEmail(email: string): string {
  const local = email.slice(0, Math.max(0, email.indexOf('@'))) || email;
  const words = local.split(/[._+-]+/).filter(Boolean);
  return (
    words
      .map((w) => w.charAt(0).toUpperCase() + w.slice(1))
      .join(' ')
      .slice(0, 120) || local
  );
}

export async function provisionAdministrator(
  ctx: AppContext,
  connection: SsoConnectionRow,
  email: string,
  ip: string,
): Promise<AdminRow> {
  const role = connection.default_role as Role;
  const id = `adm-${randomUUID()}`;
  insertAdministrator(ctx.db, {
    id,
    email,
    displayName: nameFromEmail(email),
    role,
    status: 'Active',
    organizationId: role === 'SuperAdministrator' ? null : connection.organization_id,
    // Signs in through the provider only: a password nobody knows.
    passwordHash: await hashPassword(opaqueSecret(), ctx.settings.passwordHashCost),
    mustChangePassword: false,
    totpSecret: null,
    tabs: {},
    capabilities: [],
    departments: [],
    exportLogs: false,
  });
  const created = getAdmin(ctx.db, id)!;
  recordAudit(ctx.db, {
    eventType: 'AdministratorCreated',
    actorId: id,
    sourceAddress: ip,
    metadata: {
      administratorId: id,
      email,
      role,
      method: 'SingleSignOn',
      connectionId: connection.id,
    },
  });
  return created;
}
