import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { pendingInstalls } from './store.ts';

export async function installRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/install-requests/pending', { preHandler: requireAdmin(ctx) }, async (request) =>
    pendingInstalls(ctx.db, currentAdmin(request)),
  );
}
