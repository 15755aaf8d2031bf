import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';
import { badRequest } from '../http/errors.ts';
import { queryTime } from '../http/validate.ts';
import { visibleVmIds } from '../workstations/store.ts';
import { breakSummaries } from './store.ts';

export async function breakRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // One summary per machine the administrator may see, for the window asked (default: today in UTC).
  app.get('/api/breaks/summary', access(signedIn()), async (request) => {
    const now = new Date();
    const startOfDay = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate()));
    const from = queryTime(request.query, 'fromUtc', startOfDay);
    const to = queryTime(request.query, 'toUtc', now);
    if (from.getTime() > to.getTime()) throw badRequest('fromUtc must not be after toUtc.');
    return breakSummaries(ctx.db, visibleVmIds(ctx.db, currentAdmin(request)), from, to, now);
  });
}
