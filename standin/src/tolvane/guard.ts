import type { FastifyRequest, preHandlerAsyncHookHandler } from 'fastify';
import type { AppContext } from '../context.ts';
import { capabilities } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { forbidden } from '../http/errors.ts';

/** A signed-in administrator who holds the data permission; 403 otherwise. */
export function requirePermission(
  ctx: AppContext,
  permission: string,
): { preHandler: preHandlerAsyncHookHandler[] } {
  const check: preHandlerAsyncHookHandler = async (request: FastifyRequest) => {
    if (!capabilities(ctx.db, currentAdmin(request)).includes(permission)) {
      throw forbidden(`You need the ${permission} permission for this.`);
    }
  };
  return { preHandler: [requireAdmin(ctx), check] };
}

/** Records an audit event as the signed-in administrator, at the simulation's time. */
export function auditAs(
  ctx: AppContext,
): (
  request: FastifyRequest,
  eventType: string,
  metadata: Record<string, unknown>,
  vmId?: string | null,
) => void {
  return (request, eventType, metadata, vmId = null) => {
    recordAudit(ctx.db, {
      eventType,
      actorId: currentAdmin(request).id,
      vmId,
      sourceAddress: request.ip,
      metadata,
      at: ctx.sim.clock.now(),
    });
  };
}
