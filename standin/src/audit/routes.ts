import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { access, reads } from '../access/need.ts';
import { canExportLogs } from '../admin/store.ts';
import { forbidden } from '../http/errors.ts';
import { auditCsv } from './csv.ts';
import { auditFilterFromQuery, auditPagingFromQuery } from './query.ts';
import { exportNames, iterateAuditEvents, listAuditEvents, recordAudit } from './store.ts';

export async function auditRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const guard = access(reads('Logs'));

  app.get('/api/audit-events', guard, async (request) => {
    const filter = auditFilterFromQuery(request.query);
    const { page, pageSize } = auditPagingFromQuery(request.query);
    return listAuditEvents(ctx.db, filter, currentAdmin(request), page, pageSize);
  });

  app.get('/api/audit-events/export', guard, async (request, reply) => {
    const admin = currentAdmin(request);
    const filter = auditFilterFromQuery(request.query);
    if (!canExportLogs(ctx.db, admin)) {
      recordAudit(ctx.db, {
        eventType: 'ExportAction',
        actorId: admin.id,
        sourceAddress: request.ip,
        result: 'Denied',
        metadata: { export: 'AuditEvents' },
      });
      throw forbidden('Only Super Administrators can export audit logs.');
    }
    // Built in one synchronous pass, then audited, so the export does not list itself.
    const { text, rowCount } = auditCsv(iterateAuditEvents(ctx.db, filter, admin), exportNames(ctx.db));
    recordAudit(ctx.db, {
      eventType: 'ExportAction',
      actorId: admin.id,
      sourceAddress: request.ip,
      metadata: { export: 'AuditEvents', rowCount, ...filter },
    });
    const date = new Date().toISOString().slice(0, 10);
    return reply
      .type('text/csv; charset=utf-8')
      .header('Content-Disposition', `attachment; filename="kendrow-audit-logs-${date}.csv"`)
      .header('Cache-Control', 'no-store')
      .send(text);
  });
}
