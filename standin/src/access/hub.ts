// Who may hold a monitor hub connection: the same gates as REST, so an administrator who must first change
// their password or set up a second factor gets no connection and no pushes.
import type { AppContext } from '../context.ts';
import { administratorById, mfaEnrollmentPending } from '../admin/read.ts';
import { adminSessionLive } from '../auth/read.ts';
import { machineExists } from '../workstations/read.ts';
import type { Principal } from '../hub/hub.ts';
import { adminCaller, agentCaller } from './caller.ts';
import { pendingDenial } from './decide.ts';

/** An agent token names one machine; anything else must be a usable administrator's access token. */
export async function hubPrincipal(ctx: AppContext, token: string): Promise<Principal | null> {
  const agent = agentCaller(ctx, token);
  if (agent) return { kind: 'agent', vmId: agent.vmId };
  const caller = await adminCaller(ctx, token);
  if (!caller || pendingDenial(caller)) return null;
  return { kind: 'admin', adminId: caller.admin.id, sessionId: caller.sessionId };
}

/** Whether a connection may stay: its session still lives and has nothing pending, its machine still exists. */
export function principalStillValid(ctx: AppContext, principal: Principal): boolean {
  if (principal.kind === 'agent') return machineExists(ctx.db, principal.vmId);
  const admin = administratorById(ctx.db, principal.adminId);
  return (
    admin !== undefined &&
    admin.status === 'Active' &&
    admin.must_change_password !== 1 &&
    !mfaEnrollmentPending(ctx.db, admin) &&
    adminSessionLive(ctx.db, principal.sessionId, admin.id)
  );
}
