import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { capabilities, ownAdministratorRecord, tabPermissions } from './store.ts';

/** The signed-in administrator's own reads; reachable while a password change is pending. */
export async function ownAdminRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const guard = { preHandler: requireAdmin(ctx, { allowPendingPasswordChange: true }) };

  app.get('/api/administrators/me', guard, async (request) =>
    ownAdministratorRecord(ctx.db, currentAdmin(request)),
  );

  app.get('/api/administrators/me/capabilities', guard, async (request) => ({
    capabilities: capabilities(ctx.db, currentAdmin(request)),
  }));

  app.get('/api/tab-permissions/me', guard, async (request) => tabPermissions(ctx.db, currentAdmin(request)));
}
