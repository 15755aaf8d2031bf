import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { forbidden } from '../http/errors.ts';
import {
  administratorRecord,
  allAdministrators,
  capabilities,
  ownAdministratorRecord,
  tabPermissions,
} from './store.ts';

export async function adminRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The signed-in administrator's own reads stay reachable while a password change is pending.
  const own = { preHandler: requireAdmin(ctx, { allowPendingPasswordChange: true }) };

  app.get('/api/administrators/me', own, async (request) =>
    ownAdministratorRecord(ctx.db, currentAdmin(request)),
  );

  app.get('/api/administrators/me/capabilities', own, async (request) => ({
    capabilities: capabilities(ctx.db, currentAdmin(request)),
  }));

  app.get('/api/tab-permissions/me', own, async (request) => tabPermissions(ctx.db, currentAdmin(request)));

  // The administrator list, for Super Administrators and holders of the Administrators tab.
  app.get('/api/administrators', { preHandler: requireAdmin(ctx) }, async (request) => {
    const admin = currentAdmin(request);
    const tab = tabPermissions(ctx.db, admin).find((p) => p.tab === 'Administrators');
    if (admin.role !== 'SuperAdministrator' && (!tab || tab.level === 'None')) {
      throw forbidden('You do not have access to the administrator list.');
    }
    return allAdministrators(ctx.db).map(administratorRecord);
  });
}
