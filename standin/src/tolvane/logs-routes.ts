// The filter's event history, its 24-hour summary, and the settings that tune it. Reads need
// TolvaneViewLogs, changes TolvaneManageSettings.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { badRequest, notFound } from '../http/errors.ts';
import { bodyObject, queryInt } from '../http/validate.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import {
  KINDS,
  RESULTS,
  RETENTION,
  SEVERITIES,
  listEvents,
  retentionDays,
  saveRetentionDays,
  saveSeverityPolicy,
  severityPolicy,
  summarise,
  type Severity,
} from './events-store.ts';
import { requirePermission } from './guard.ts';

const MAX_PAGE_SIZE = 200;

function oneOf<T extends string>(
  query: Record<string, unknown>,
  name: string,
  allowed: readonly T[],
): T | undefined {
  const raw = query[name];
  if (raw === undefined || raw === '') return undefined;
  if (typeof raw !== 'string' || !(allowed as readonly string[]).includes(raw))
    throw badRequest(`${name} must be one of ${allowed.join(', ')}.`);
  return raw as T;
}

const isSeverity = (v: unknown): v is Severity =>
  typeof v === 'string' && (SEVERITIES as readonly string[]).includes(v);

export async function logsRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const view = requirePermission(ctx, 'TolvaneViewLogs');
  // Severity and event retention hold for every organisation.
  const manage = requirePermission(ctx, 'TolvaneManageSettings', { orgWide: true });
  const now = (): Date => ctx.sim.clock.now();
  const audit = (request: FastifyRequest, metadata: Record<string, unknown>): void => {
    recordAudit(ctx.db, {
      eventType: 'TolvaneSettingsChanged',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      metadata,
      at: now(),
    });
  };

  const vmFilter = (request: FastifyRequest): string | undefined => {
    const raw = (request.query as Record<string, unknown>).vmId;
    if (raw === undefined || raw === '') return undefined;
    if (typeof raw !== 'string' || !getVm(ctx.db, raw) || !canViewVm(ctx.db, currentAdmin(request), raw))
      throw notFound('No such virtual machine.');
    return raw;
  };

  app.get('/api/tolvane/events', view, async (request) => {
    const query = request.query as Record<string, unknown>;
    const pageSize = queryInt(query, 'pageSize', 50);
    if (pageSize > MAX_PAGE_SIZE) throw badRequest(`pageSize must be at most ${MAX_PAGE_SIZE}.`);
    const q = query.q;
    if (q !== undefined && typeof q !== 'string') throw badRequest('q must be a text.');
    return listEvents(
      ctx.db,
      currentAdmin(request),
      {
        vmId: vmFilter(request),
        kind: oneOf(query, 'kind', KINDS),
        result: oneOf(query, 'result', RESULTS),
        minSeverity: oneOf(query, 'minSeverity', SEVERITIES),
        q: q?.trim() || undefined,
      },
      queryInt(query, 'page', 1),
      pageSize,
    );
  });

  app.get('/api/tolvane/events/summary', view, async (request) =>
    summarise(ctx.db, currentAdmin(request), vmFilter(request), new Date(now().getTime() - 86_400_000)),
  );

  app.get('/api/tolvane/settings/severity', view, async () => severityPolicy(ctx.db));

  app.put('/api/tolvane/settings/severity', manage, async (request) => {
    const body = bodyObject(request.body);
    const current = severityPolicy(ctx.db);
    if (!isSeverity(body.notifyAtOrAbove))
      throw badRequest(`notifyAtOrAbove must be one of ${SEVERITIES.join(', ')}.`);
    const byIncident = body.byIncident ?? {};
    if (typeof byIncident !== 'object' || byIncident === null || Array.isArray(byIncident))
      throw badRequest('byIncident must be an object.');
    const next = { ...current.byIncident };
    for (const [type, severity] of Object.entries(byIncident)) {
      if (!(type in current.byIncident)) throw badRequest(`${type.slice(0, 80)} is not an incident type.`);
      if (!isSeverity(severity))
        throw badRequest(`The severity of ${type} must be one of ${SEVERITIES.join(', ')}.`);
      next[type] = severity;
    }
    const changed = Object.fromEntries(
      Object.keys(next)
        .filter((k) => next[k] !== current.byIncident[k])
        .map((k) => [k, { from: current.byIncident[k], to: next[k] }]),
    );
    saveSeverityPolicy(ctx.db, { notifyAtOrAbove: body.notifyAtOrAbove, byIncident: next });
    audit(request, {
      setting: 'SeverityPolicy',
      ...(body.notifyAtOrAbove !== current.notifyAtOrAbove
        ? { notifyAtOrAbove: { from: current.notifyAtOrAbove, to: body.notifyAtOrAbove } }
        : {}),
      changed,
    });
    return severityPolicy(ctx.db);
  });

  app.get('/api/tolvane/settings/retention', view, async () => ({
    days: retentionDays(ctx.db),
    min: RETENTION.min,
    max: RETENTION.max,
    presets: [...RETENTION.presets],
  }));

  app.put('/api/tolvane/settings/retention', manage, async (request, reply) => {
    const days = bodyObject(request.body).days;
    if (typeof days !== 'number' || !Number.isInteger(days) || days < RETENTION.min || days > RETENTION.max)
      throw badRequest(`days must be a whole number between ${RETENTION.min} and ${RETENTION.max}.`);
    const before = retentionDays(ctx.db);
    saveRetentionDays(ctx.db, days);
    if (before !== days) audit(request, { setting: 'EventRetention', from: before, to: days });
    return reply.code(204).send();
  });
}
