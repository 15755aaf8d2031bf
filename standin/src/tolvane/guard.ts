import type { FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { Capability } from '../admin/read.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';

/**
 * A signed-in administrator who holds the data permission; `orgWide` for a change that reaches every
 * organisation's machines.
 */
export function requirePermission(
  _ctx: AppContext,
  permission: Capability,
  options: { orgWide?: boolean } = {},
): ReturnType<typeof access> {
  return access(signedIn({ capability: permission, orgWide: options.orgWide ?? false }));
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
