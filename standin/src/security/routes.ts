import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { badRequest } from '../http/errors.ts';
import { listViolations, violationRecord } from './store.ts';
import { securityPosture } from './posture.ts';

function clearedFilter(raw: unknown): boolean | null {
  if (raw === undefined || raw === '') return null;
  if (raw === 'true') return true;
  if (raw === 'false') return false;
  throw badRequest('cleared must be "true" or "false".');
}

export async function securityRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const guard = requireAdmin(ctx);

  app.get('/api/security/posture', { preHandler: guard }, async () => securityPosture(ctx.db));

  app.get('/api/security-violations', { preHandler: guard }, async (request) => {
    const query = (request.query ?? {}) as Record<string, unknown>;
    const vmId = typeof query.vmId === 'string' && query.vmId !== '' ? query.vmId : null;
    const rows = listViolations(ctx.db, currentAdmin(request), {
      vmId,
      cleared: clearedFilter(query.cleared),
    });
    return rows.map(violationRecord);
  });
}
