import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { canExportLogs, tabPermissions } from '../admin/store.ts';
import type { AdminRow } from '../admin/store.ts';
import { forbidden } from '../http/errors.ts';
import type { Db } from '../db/database.ts';
import { auditCsv } from './csv.ts';
import { auditFilterFromQuery, auditPagingFromQuery } from './query.ts';
import { exportNames, iterateAuditEvents, listAuditEvents, recordAudit } from './store.ts';

/** Everyone reads the trail unless their tab permissions hide the Activity Logs. */
function checkLogsAccess(db: Db, admin: AdminRow): void {
  const logs = tabPermissions(db, admin).find((p) => p.tab === 'Logs');
  if (logs?.level === 'None') throw forbidden('You do not have access to the audit trail.');
}

export async function auditRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const guard = { preHandler: requireAdmin(ctx) };

  app.get('/api/audit-events', guard, async (request) => {
    checkLogsAccess(ctx.db, currentAdmin(request));
    const filter = auditFilterFromQuery(request.query);
    const { page, pageSize } = auditPagingFromQuery(request.query);
    return listAuditEvents(ctx.db, filter, currentAdmin(request), page, pageSize);
  });

  app.get('/api/audit-events/export', guard, async (request, reply) => {
    const admin = currentAdmin(request);
    checkLogsAccess(ctx.db, admin);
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
