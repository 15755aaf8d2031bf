import type { AppContext } from '../context.ts';
import { getAdmin } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { canViewVm, clearVmFigures, getVm, setVmStatus } from './store.ts';

/**
 * Pushes an event about one machine to the monitor connections of the administrators who may see that
 * machine; a viewing session's connection listens to its session only.
 */
export function pushAboutVm(ctx: AppContext, vmId: string, target: string, payload: unknown): number {
  return ctx.hub.broadcast(target, [payload], (principal, connection) => {
    if (principal.kind !== 'admin' || connection.purpose === 'viewing') return false;
    const admin = getAdmin(ctx.db, principal.adminId);
    return admin !== undefined && admin.status === 'Active' && canViewVm(ctx.db, admin, vmId);
  });
}

const ONLINE_LIKE = new Set(['Online', 'Connecting', 'Reconnecting', 'UpdateRequired', 'Error']);

/**
 * Sets a machine's service status and tells the console. Contact from the agent (any status but Offline
 * and AgentStopped) refreshes the last-seen time. Returns false when the machine does not exist.
 */
export function changeVmStatus(ctx: AppContext, vmId: string, status: string, now = new Date()): boolean {
  const vm = getVm(ctx.db, vmId);
  if (!vm) return false;
  const lastSeenUtc = ONLINE_LIKE.has(status) ? now.toISOString() : null;
  setVmStatus(ctx.db, vmId, status, lastSeenUtc);
  if (status === 'Offline' || status === 'AgentStopped') {
    clearVmFigures(ctx.db, vmId);
  }
  if (status === 'AgentStopped' && vm.status !== 'AgentStopped') {
    recordAudit(ctx.db, { eventType: 'AgentStopped', vmId, metadata: { previousStatus: vm.status } });
  } else if (vm.status === 'AgentStopped' && status === 'Online') {
    recordAudit(ctx.db, { eventType: 'AgentStarted', vmId, metadata: { previousStatus: vm.status } });
  }
  const after = getVm(ctx.db, vmId)!;
  const payload: { id: string; status: string; lastSeenUtc?: string } = { id: vmId, status };
  if (after.last_seen_utc) payload.lastSeenUtc = after.last_seen_utc;
  pushAboutVm(ctx, vmId, 'VmStatusChanged', payload);
  return true;
}
