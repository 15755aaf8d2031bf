import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { badRequest } from '../http/errors.ts';
import { queryTime } from '../http/validate.ts';
import { visibleVmCondition } from '../workstations/store.ts';
import { breakSummaries } from './store.ts';

export async function breakRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // One summary per machine the administrator may see, for the window asked (default: today in UTC).
  app.get('/api/breaks/summary', { preHandler: requireAdmin(ctx) }, async (request) => {
    const now = new Date();
    const startOfDay = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()));
    const from = queryTime(request.query, 'fromUtc', startOfDay);
    const to = queryTime(request.query, 'toUtc', now);
    if (from.getTime() > to.getTime()) throw badRequest('fromUtc must not be after toUtc.');
    const cond = visibleVmCondition(currentAdmin(request));
    const ids = (
      ctx.db
        .prepare(`SELECT v.id FROM vms v WHERE ${cond.sql} ORDER BY v.name, v.id`)
        .all(...cond.params) as { id: string }[]
    ).map((r) => r.id);
    return breakSummaries(ctx.db, ids, from, to, now);
  });
}
