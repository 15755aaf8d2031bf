import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { maintenanceList } from './store.ts';

export async function policyRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/monitoring-policies/maintenance', { preHandler: requireAdmin(ctx) }, async (request) =>
    maintenanceList(ctx.db, currentAdmin(request)),
  );
}
