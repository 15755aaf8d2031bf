import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { queryInt } from '../http/validate.ts';
import { listVisibleVms, workstationRecord } from './store.ts';

export async function workstationRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Paged; a page size above the cap is cut to it, and the size applied is reported back.
  app.get('/api/vms', { preHandler: requireAdmin(ctx) }, async (request) => {
    const cap = ctx.settings.vmPageSizeCap;
    const page = queryInt(request.query, 'page', 1);
    const pageSize = Math.min(queryInt(request.query, 'pageSize', cap), cap);
    const { rows, total } = listVisibleVms(ctx.db, currentAdmin(request), (page - 1) * pageSize, pageSize);
    return { items: rows.map(workstationRecord), totalCount: total, page, pageSize };
  });
}
