import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { MANAGERS, access, reads, signedIn, writes } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import {
  TOGGLE_KEYS,
  assignableEmployees,
  changedToggles,
  effectivePolicy,
  globalPolicy,
  maintenanceList,
  saveGlobalToggles,
  saveVmToggles,
  vmPolicyVersion,
  type Toggles,
} from './store.ts';

/** All 17 switches, each true or false; anything else in the body is refused too. */
export function togglesFrom(body: Record<string, unknown>, extra: readonly string[] = []): Toggles {
  for (const key of Object.keys(body)) {
    if (!(TOGGLE_KEYS as string[]).includes(key) && !extra.includes(key))
      throw badRequest(`${key} is not a monitoring policy switch.`);
  }
  const out = {} as Toggles;
  for (const key of TOGGLE_KEYS) {
    const value = body[key];
    if (typeof value !== 'boolean') throw badRequest(`${key} must be true or false.`);
    out[key] = value;
  }
  return out;
}

function visibleVm(ctx: AppContext, admin: AdminRow, vmId: string): void {
  // A machine the administrator may not see answers as if it did not exist.
  if (!getVm(ctx.db, vmId) || !canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
}

export async function policyRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // The frame and the drawers read a machine's policy and the maintenance list whatever the tabs; the
  // global policy is the Policies section's and reaches every organisation's machines.
  const read = access(signedIn());
  const readGlobal = access(reads('Policies'));
  const write = access(writes('Policies', { roles: MANAGERS }));
  const writeGlobal = access(writes('Policies', { roles: MANAGERS, orgWide: true }));
  const now = (): Date => ctx.sim.clock.now();
  const audit = (request: FastifyRequest, vmId: string | null, metadata: Record<string, unknown>): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      vmId,
      sourceAddress: request.ip,
      metadata,
      at: now(),
    });
  };

  app.get('/api/monitoring-policies/maintenance', read, async (request) =>
    maintenanceList(ctx.db, currentAdmin(request)),
  );

  app.get('/api/monitoring-policies/global', readGlobal, async () => globalPolicy(ctx.db));

  app.put('/api/monitoring-policies/global', writeGlobal, async (request) => {
    const toggles = togglesFrom(bodyObject(request.body));
    const before = globalPolicy(ctx.db);
    const after = saveGlobalToggles(ctx.db, toggles, now());
    audit(request, null, {
      setting: 'MonitoringPolicy',
      scope: 'Global',
      version: after.version,
      changed: changedToggles(before.toggles, after.toggles),
    });
    return after;
  });

  app.get<{ Params: { vmId: string } }>(
    '/api/monitoring-policies/vm/:vmId/effective',
    read,
    async (request) => {
      visibleVm(ctx, currentAdmin(request), request.params.vmId);
      return effectivePolicy(ctx.db, request.params.vmId);
    },
  );

  app.put<{ Params: { vmId: string } }>('/api/monitoring-policies/vm/:vmId', write, async (request) => {
    const { vmId } = request.params;
    visibleVm(ctx, currentAdmin(request), vmId);
    const body = bodyObject(request.body);
    const toggles = togglesFrom(body, ['version']);
    const sent = body.version ?? 0;
    if (typeof sent !== 'number' || !Number.isInteger(sent) || sent < 0)
      throw badRequest('version must be a whole number from 0.');
    // Optimistic concurrency: the save must name the version of the record in force on this machine now
    // (the global one's while it has none of its own), so nobody overwrites a change they never saw.
    const own = vmPolicyVersion(ctx.db, vmId);
    const before = effectivePolicy(ctx.db, vmId);
    if (sent !== before.version) {
      throw conflict(
        "This VM's policy was changed by someone else since you loaded it. Reload it to see the change.",
        'stale_version',
      );
    }
    const after = saveVmToggles(ctx.db, vmId, toggles, now());
    audit(request, vmId, {
      setting: 'MonitoringPolicy',
      scope: 'Vm',
      override: own === 0 ? 'Created' : 'Updated',
      version: after.version,
      changed: changedToggles(before.toggles, after.toggles),
    });
    return after;
  });

  app.get('/api/tolvane/policies/assignable-employees', read, async (request) =>
    assignableEmployees(ctx.db, currentAdmin(request)),
  );
}
