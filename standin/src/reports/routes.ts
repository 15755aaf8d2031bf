import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';
import { ServiceError, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { canViewVm } from '../workstations/store.ts';
import { dayBounds, generateReport } from './generate.ts';
import { findReport } from './store.ts';

/** The machine of the path, refused as unknown unless the administrator may see it. */
function visibleVm(ctx: AppContext, request: FastifyRequest): string {
  const { vmId } = request.params as { vmId: string };
  if (!canViewVm(ctx.db, currentAdmin(request), vmId)) throw notFound('No such virtual machine.');
  return vmId;
}

function checkedDay(date: unknown): string {
  if (typeof date !== 'string' || !dayBounds(date)) {
    throw new ServiceError(400, 'date must be a calendar date (YYYY-MM-DD).', 'invalid_request', 'date');
  }
  return date;
}

export async function reportRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Reports open from the machine and employee drawers, whatever the tabs.
  const guard = access(signedIn());

  app.get('/api/vms/:vmId/reports/:date', guard, async (request) => {
    const vmId = visibleVm(ctx, request);
    const date = checkedDay((request.params as { date: string }).date);
    const report = findReport(ctx.db, vmId, date);
    if (!report) throw notFound('No report for this day.');
    return report;
  });

  app.post('/api/vms/:vmId/reports/generate', guard, async (request) => {
    const vmId = visibleVm(ctx, request);
    const date = checkedDay(bodyObject(request.body).date);
    const now = ctx.sim.clock.now();
    // A day that has not begun anywhere on Earth yet (UTC+14) has nothing to report.
    if (Date.parse(`${date}T00:00:00Z`) - 14 * 3_600_000 > now.getTime()) {
      throw new ServiceError(
        400,
        'A report cannot cover a day that has not started.',
        'invalid_request',
        'date',
      );
    }
    const report = generateReport(ctx, vmId, date, now);
    if (!report) throw notFound('No such virtual machine.');
    recordAudit(ctx.db, {
      eventType: 'DailyReportGenerated',
      actorId: currentAdmin(request).id,
      vmId,
      sourceAddress: request.ip,
      at: now,
      metadata: { date, model: report.model },
    });
    return report;
  });
}
