import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { administratorRecord, tabPermissions } from './store.ts';
import type { AdminRow } from './store.ts';
import { forbidden } from '../http/errors.ts';

/** GET /api/administrators: the administrator list, for Super Administrators and holders of the Administrators tab. */
export async function administratorListRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/administrators', { preHandler: requireAdmin(ctx) }, async (request) => {
    const admin = currentAdmin(request);
    const tab = tabPermissions(ctx.db, admin).find((p) => p.tab === 'Administrators');
    if (admin.role !== 'SuperAdministrator' && (!tab || tab.level === 'None')) {
      throw forbidden('You do not have access to the administrator list.');
    }
    const rows = ctx.db.prepare('SELECT * FROM administrators ORDER BY display_name, id').all() as AdminRow[];
    return rows.map(administratorRecord);
  });
}
