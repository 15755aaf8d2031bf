import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { requireAdmin } from '../auth/guard.ts';
import { tolvaneEnabled } from './store.ts';

export async function filterRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/tolvane/status', { preHandler: requireAdmin(ctx) }, async () => ({
    enabled: tolvaneEnabled(ctx.db),
  }));
}
