import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { capabilities } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';
import { badRequest, errorBody, forbidden, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import {
  MAX_HOURS,
  MIN_HOURS,
  RETENTION_KINDS,
  impactOf,
  overview,
  policyOf,
  savePolicy,
  type RetentionKind,
} from './retention.ts';

function periodText(hours: number): string {
  if (hours <= 48 || hours % 24 !== 0) return hours === 1 ? '1 hour' : `${hours} hours`;
  const days = hours / 24;
  return days === 1 ? '1 day' : `${days} days`;
}

export async function retentionRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.get('/api/data-retention', access(signedIn()), async () => overview(ctx.db));

  app.put<{ Params: { kind: string } }>(
    '/api/data-retention/:kind',
    // Retention runs over every organisation's media.
    access(signedIn({ capability: 'ManageDataRetention', orgWide: true })),
    async (request, reply) => {
      const kind = request.params.kind as RetentionKind;
      if (!RETENTION_KINDS.includes(kind))
        throw notFound('No such retention policy; use recordings or screenshots.');
      const admin = currentAdmin(request);
      if (!capabilities(ctx.db, admin).includes('ManageDataRetention'))
        throw forbidden('Changing retention requires the Manage data retention permission.');
      const body = bodyObject(request.body);
      const { enabled, hours } = body;
      const confirm = body.confirmImmediateDeletion ?? false;
      const expected = body.expectedCount;
      if (typeof enabled !== 'boolean') throw badRequest('enabled must be true or false.');
      if (typeof confirm !== 'boolean') throw badRequest('confirmImmediateDeletion must be true or false.');
      if (
        expected !== undefined &&
        (typeof expected !== 'number' || !Number.isSafeInteger(expected) || expected < 0)
      )
        throw badRequest('expectedCount must be a whole number.');
      if (typeof hours !== 'number' || !Number.isInteger(hours) || hours < MIN_HOURS || hours > MAX_HOURS)
        throw badRequest(`hours must be a whole number from ${MIN_HOURS} to ${MAX_HOURS}.`);
      const now = ctx.sim.clock.now();
      const before = policyOf(ctx.db, kind);
      // Only a change that widens what the cleanup may take asks first; the same or a longer period never does.
      // A confirmation holds only for the count it was given for: when the cleanup would now take a
      // different number (another period, more saved since), the administrator must look again.
      const widens = enabled && (!before.enabled || hours < before.hours);
      if (widens) {
        const impact = impactOf(ctx.db, kind, hours, now);
        if (impact.eligibleCount > 0 && (!confirm || expected !== impact.eligibleCount)) {
          return reply.code(409).send({
            ...errorBody(
              409,
              `${impact.eligibleCount} ${kind} are already older than ${periodText(hours)} and would be deleted by the next cleanup. Confirm to save.`,
              'confirmation_required',
            ),
            impact,
          });
        }
      }
      const saved = savePolicy(ctx.db, kind, enabled, hours, now);
      recordAudit(ctx.db, {
        eventType: 'DataRetentionPolicyChanged',
        actorId: admin.id,
        sourceAddress: request.ip,
        metadata: {
          kind,
          enabled,
          hours,
          previousEnabled: before.enabled,
          previousHours: before.hours,
          confirmedImmediateDeletion: confirm,
          confirmedCount: confirm ? (expected ?? null) : null,
        },
        at: now,
      });
      return saved;
    },
  );
}
