import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, reads, writes } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import { normaliseValue, settingDefinition, type SettingDefinition } from './catalog.ts';
import {
  clearOverride,
  globalSettings,
  globalValues,
  machineSettings,
  saveGlobalSettings,
  saveMachineSettings,
} from './store.ts';

const refuse = (key: string, message: string, code = 'invalid_setting'): ServiceError =>
  new ServiceError(400, message, code, key);

function known(key: string): SettingDefinition {
  const def = settingDefinition(key);
  if (!def) throw refuse(key, `${key} is not a known setting.`, 'unknown_setting');
  return def;
}

/** The body's keys checked and normalised; the first bad key refuses the whole save. */
function checkedValues(
  body: Record<string, unknown>,
  allowed: (def: SettingDefinition) => string | null,
): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [key, raw] of Object.entries(body)) {
    const def = known(key);
    const why = allowed(def);
    if (why) throw refuse(key, why, 'not_settable_here');
    const checked = normaliseValue(def, raw);
    if ('error' in checked) throw refuse(key, checked.error);
    out[key] = checked.value;
  }
  return out;
}

/** Keys whose value differs, with both values: what an audit entry of a change names. */
function changes(before: Map<string, string>, after: Record<string, string>) {
  const out: Record<string, { from: string; to: string }> = {};
  for (const [key, to] of Object.entries(after)) {
    const from = before.get(key) ?? '';
    if (from !== to) out[key] = { from, to };
  }
  return out;
}

function visibleVm(ctx: AppContext, admin: AdminRow, vmId: string): void {
  // A machine the administrator may not see answers as if it did not exist.
  if (!getVm(ctx.db, vmId) || !canViewVm(ctx.db, admin, vmId)) throw notFound('No such virtual machine.');
}

export function settingsRoutes(app: FastifyInstance, ctx: AppContext): void {
  // Operational settings are the Settings section's; the global ones reach every organisation.
  const read = access(reads('Settings'));
  const write = access(writes('Settings', { roles: SUPER_ONLY }));
  const writeGlobal = access(writes('Settings', { roles: SUPER_ONLY, orgWide: true }));
  const now = (): Date => ctx.sim.clock.now();
  const audit = (request: FastifyRequest, vmId: string | null, metadata: Record<string, unknown>): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      vmId,
      sourceAddress: request.ip,
      metadata: { setting: 'OperationalSettings', ...metadata },
      at: now(),
    });
  };

  app.get('/api/settings', read, async () => globalSettings(ctx.db));

  app.put('/api/settings', writeGlobal, async (request) => {
    const values = checkedValues(bodyObject(request.body), (def) =>
      def.overrideOnly ? `${def.key} can only be set per machine.` : null,
    );
    const before = globalValues(ctx.db);
    const merged = new Map([...before, ...Object.entries(values)]);
    // A machine must turn Reconnecting before it turns Offline.
    if (Number(merged.get('Heartbeat.DegradedSeconds')) >= Number(merged.get('Heartbeat.OfflineSeconds'))) {
      const key =
        'Heartbeat.DegradedSeconds' in values ? 'Heartbeat.DegradedSeconds' : 'Heartbeat.OfflineSeconds';
      throw refuse(key, 'Heartbeat.DegradedSeconds must be less than Heartbeat.OfflineSeconds.');
    }
    const changed = changes(before, values);
    if (Object.keys(changed).length > 0) {
      saveGlobalSettings(ctx.db, values, now());
      audit(request, null, { scope: 'Global', changed });
    }
    return globalSettings(ctx.db);
  });

  app.get<{ Params: { vmId: string } }>('/api/settings/vm/:vmId', read, async (request) => {
    visibleVm(ctx, currentAdmin(request), request.params.vmId);
    return machineSettings(ctx.db, request.params.vmId);
  });

  app.put<{ Params: { vmId: string } }>('/api/settings/vm/:vmId', write, async (request) => {
    const { vmId } = request.params;
    visibleVm(ctx, currentAdmin(request), vmId);
    const values = checkedValues(bodyObject(request.body), (def) =>
      def.overridable ? null : `${def.key} is organization-wide and cannot be set per machine.`,
    );
    const current = machineSettings(ctx.db, vmId);
    const before = new Map(current.map((e) => [e.key, e.value]));
    const created = Object.keys(values).filter((k) => current.find((e) => e.key === k)?.source !== 'Vm');
    if (Object.keys(values).length > 0) {
      saveMachineSettings(ctx.db, vmId, values, now());
      audit(request, vmId, { scope: 'Vm', changed: changes(before, values), overridesCreated: created });
    }
    return machineSettings(ctx.db, vmId);
  });

  app.delete<{ Params: { vmId: string; key: string } }>(
    '/api/settings/vm/:vmId/:key',
    write,
    async (request) => {
      const { vmId, key } = request.params;
      visibleVm(ctx, currentAdmin(request), vmId);
      known(key);
      const before = machineSettings(ctx.db, vmId).find((e) => e.key === key)!;
      if (clearOverride(ctx.db, vmId, key)) {
        audit(request, vmId, {
          scope: 'Vm',
          override: 'Cleared',
          changed: { [key]: { from: before.value, to: before.globalValue } },
        });
      }
      return machineSettings(ctx.db, vmId);
    },
  );
}
