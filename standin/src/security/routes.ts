import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, signedIn, writes } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { canViewVm } from '../workstations/store.ts';
import { getViolation, listViolations, setLockTimer, violationRecord, type ViolationRow } from './store.ts';
import { clearViolation } from './events.ts';
import { securityPosture } from './posture.ts';

/** The auto-release choices, in minutes. */
export const LOCK_TIMER_MINUTES = [15, 60, 240, 1440];

function clearedFilter(raw: unknown): boolean | null {
  if (raw === undefined || raw === '') return null;
  if (raw === 'true') return true;
  if (raw === 'false') return false;
  throw badRequest('cleared must be "true" or "false".');
}

export async function securityRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The frame reads the posture and polls outstanding lockouts for every role; acting on violations is the
  // Security Center's, a Super Administrator section.
  const guard = access(signedIn());

  app.get('/api/security/posture', guard, async () => securityPosture(ctx.db));

  app.get('/api/security-violations', guard, async (request) => {
    const query = (request.query ?? {}) as Record<string, unknown>;
    const vmId = typeof query.vmId === 'string' && query.vmId !== '' ? query.vmId : null;
    const rows = listViolations(ctx.db, currentAdmin(request), {
      vmId,
      cleared: clearedFilter(query.cleared),
    });
    return rows.map(violationRecord);
  });

  const manage = access(writes('Security', { roles: SUPER_ONLY }));
  const visibleViolation = (request: FastifyRequest<{ Params: { id: string } }>): ViolationRow => {
    const row = getViolation(ctx.db, request.params.id);
    // A violation on a machine the administrator may not see answers as if it did not exist.
    if (!row || !canViewVm(ctx.db, currentAdmin(request), row.vm_id))
      throw notFound('No such security violation.');
    return row;
  };

  app.post<{ Params: { id: string } }>(
    '/api/security-violations/:id/clear',
    manage,
    async (request, reply) => {
      const row = visibleViolation(request);
      // Clearing twice (two administrators at once) is no fault: the outcome is the one wanted.
      if (row.cleared_utc === null) {
        clearViolation(ctx, row.id, {
          actorId: currentAdmin(request).id,
          sourceAddress: request.ip,
          reason: 'Cleared',
        });
      }
      return reply.code(204).send();
    },
  );

  app.post<{ Params: { id: string } }>(
    '/api/security-violations/:id/lock-timer',
    manage,
    async (request, reply) => {
      const row = visibleViolation(request);
      const minutes = bodyObject(request.body).minutes;
      if (typeof minutes !== 'number' || !LOCK_TIMER_MINUTES.includes(minutes))
        throw badRequest('minutes must be one of 15, 60, 240 or 1440.');
      if (row.cleared_utc !== null || row.lockout_in_effect !== 1)
        throw conflict('This violation holds no lockout any more.', 'no_lockout');
      const now = ctx.sim.clock.now();
      const autoClearUtc = new Date(now.getTime() + minutes * 60_000).toISOString();
      setLockTimer(ctx.db, row.id, autoClearUtc);
      recordAudit(ctx.db, {
        eventType: 'ConfigurationChanged',
        actorId: currentAdmin(request).id,
        vmId: row.vm_id,
        sourceAddress: request.ip,
        at: now,
        metadata: {
          setting: 'LockoutAutoRelease',
          violationId: row.id,
          minutes,
          autoClearUtc,
          previousAutoClearUtc: row.auto_clear_utc,
        },
      });
      return reply.code(204).send();
    },
  );
}
