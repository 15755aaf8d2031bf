import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { latestAudit } from '../audit/store.ts';
import { beginBreak, finishBreak, overstayBreak } from '../breaks/events.ts';
import { badRequest, forbidden, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, optionalString, requiredString } from '../http/validate.ts';
import { demoAccounts } from './accounts.ts';
import { MACHINES } from '../seed/estate.ts';
import type { SimulationSwitches } from './simulation.ts';
import { changeVmStatus } from '../workstations/events.ts';
import { getVm, issueAgentToken } from '../workstations/store.ts';
import { releaseDueLockouts, reportViolation } from '../security/events.ts';
import { violationRecord } from '../security/store.ts';
import { INSTALLERS, installerNamed } from '../installs/catalog.ts';
import { requestInstall } from '../installs/events.ts';
import { declareAll } from '../access/hook.ts';
import { CONTROL } from '../access/need.ts';

const MAX_ESTATE = 100_000;

function optionalBool(body: Record<string, unknown>, name: string): boolean | undefined {
  const v = body[name];
  if (v === undefined) return undefined;
  if (typeof v !== 'boolean') throw badRequest(`${name} must be true or false.`);
  return v;
}

/** The control API for tests and demos; it answers only when the stand-in runs with STANDIN_CONTROL=1. */
export async function controlRoutes(
  app: FastifyInstance,
  ctx: AppContext,
  reseed: () => Promise<void>,
): Promise<void> {
  await app.register(
    async (sim) => {
      declareAll(sim, CONTROL);
      sim.addHook('onRequest', async () => {
        if (!ctx.settings.control)
          throw forbidden(
            'The control API is off; start the stand-in with STANDIN_CONTROL=1.',
            'control_disabled',
          );
      });

      sim.get('/accounts', async () => demoAccounts(ctx));

      // `estateSize` seeds a larger estate for this reset only; the next plain reset seeds the usual one.
      const startSize = ctx.settings.estateSize;
      sim.post('/reset', async (request, reply) => {
        const size = request.body == null ? undefined : bodyObject(request.body).estateSize;
        if (
          size !== undefined &&
          (typeof size !== 'number' || !Number.isInteger(size) || size < MACHINES.length || size > MAX_ESTATE)
        ) {
          throw badRequest(`estateSize must be a whole number from ${MACHINES.length} to ${MAX_ESTATE}.`);
        }
        ctx.sim.clock.reset();
        ctx.settings.estateSize = size ?? startSize;
        try {
          await reseed();
        } finally {
          ctx.settings.estateSize = startSize;
        }
        return reply.code(204).send();
      });

      sim.post<{ Params: { id: string } }>('/vms/:id/status', async (request) => {
        const status = checkStoredText(
          requiredString(bodyObject(request.body), 'status', 'status').trim(),
          'status',
        );
        if (status.length > 40) throw badRequest('status is too long.');
        if (!changeVmStatus(ctx, request.params.id, status)) throw notFound('No such virtual machine.');
        return { id: request.params.id, status };
      });

      sim.post('/breaks', async (request) => {
        const body = bodyObject(request.body);
        const vmId = requiredString(body, 'vmId', 'vmId');
        const kind = requiredString(body, 'kind', 'kind');
        const planned = body.plannedDurationSeconds ?? 900;
        if (typeof planned !== 'number' || !Number.isInteger(planned) || planned <= 0) {
          throw badRequest('plannedDurationSeconds must be a positive whole number.');
        }
        switch (kind) {
          case 'Started':
            return beginBreak(ctx, vmId, planned);
          case 'Overstay':
            return overstayBreak(ctx, vmId);
          case 'Ended':
            return finishBreak(ctx, vmId);
          default:
            throw badRequest('kind must be "Started", "Overstay" or "Ended".');
        }
      });

      sim.post('/fail', async (request, reply) => {
        const body = bodyObject(request.body);
        const status = body.status ?? 500;
        const times = body.times ?? 1;
        if (typeof status !== 'number' || !Number.isInteger(status) || status < 400 || status > 599) {
          throw badRequest('status must be an error status from 400 to 599.');
        }
        if (typeof times !== 'number' || !Number.isInteger(times) || times < 1)
          throw badRequest('times must be at least 1.');
        const path = requiredString(body, 'path', 'path');
        if (!path.startsWith('/')) throw badRequest('path must start with "/".');
        ctx.failures.add({
          method: optionalString(body, 'method') ?? '*',
          path,
          status,
          message: optionalString(body, 'message') ?? 'Simulated failure.',
          code: optionalString(body, 'code'),
          times,
        });
        return reply.code(204).send();
      });
      sim.get('/fail', async () => ctx.failures.list());
      sim.delete('/fail', async (_request, reply) => {
        ctx.failures.clear();
        return reply.code(204).send();
      });

      sim.post('/hub/drop', async () => ({ dropped: ctx.hub.dropAll() }));
      sim.get('/hub/connections', async () =>
        ctx.hub.connections().map((c) => ({ connectionId: c.connectionId, ...c.principal })),
      );

      // A simulated agent's credential for the hub; a new one replaces the machine's previous token.
      sim.post<{ Params: { id: string } }>('/agents/:id/token', async (request) => {
        if (!getVm(ctx.db, request.params.id)) throw notFound('No such virtual machine.');
        ctx.hub.disconnect(
          (p) => p.kind === 'agent' && p.vmId === request.params.id,
          'The agent token was replaced.',
        );
        return { vmId: request.params.id, token: issueAgentToken(ctx.db, request.params.id) };
      });

      sim.get<{ Querystring: { to?: string } }>('/outbox', async (request) =>
        ctx.outbox.list(request.query.to),
      );
      sim.delete('/outbox', async (_request, reply) => {
        ctx.outbox.clear();
        return reply.code(204).send();
      });

      // The service's clock: moving it on runs what falls due on the way (lock timers).
      sim.get('/clock', async () => ({ nowUtc: ctx.sim.clock.now().toISOString() }));
      sim.post('/clock/advance', async (request) => {
        const minutes = bodyObject(request.body).minutes;
        if (
          typeof minutes !== 'number' ||
          !Number.isFinite(minutes) ||
          minutes <= 0 ||
          minutes > 60 * 24 * 366
        )
          throw badRequest('minutes must be a positive number of at most a year.');
        const now = ctx.sim.clock.advance(minutes * 60_000);
        const released = releaseDueLockouts(ctx, now);
        return { nowUtc: now.toISOString(), released };
      });

      // An agent's report of a violation on a chosen machine, as the simulation raises them.
      sim.post('/violations', async (request) => {
        const body = bodyObject(request.body);
        const vmId = requiredString(body, 'vmId', 'vmId');
        const type = checkStoredText(requiredString(body, 'type', 'type'), 'type');
        const row = reportViolation(ctx, {
          vmId,
          type,
          severity: optionalString(body, 'severity'),
          detail: optionalString(body, 'detail'),
          targetUrl: optionalString(body, 'targetUrl'),
          targetApplication: optionalString(body, 'targetApplication'),
          snapshot: optionalBool(body, 'snapshot') ?? true,
        });
        if (!row) throw notFound('No such virtual machine.');
        return violationRecord(row);
      });

      // An install held for approval on a chosen machine, as the simulation raises them.
      sim.post('/install-requests', async (request) => {
        const body = bodyObject(request.body);
        const vmId = requiredString(body, 'vmId', 'vmId');
        const processName = optionalString(body, 'processName') ?? INSTALLERS[0]!.processName;
        const installer = installerNamed(processName);
        if (!installer) throw badRequest('processName is not an installer the demo estate knows.');
        const row = requestInstall(ctx, vmId, installer, undefined, optionalBool(body, 'snapshot') ?? true);
        if (!row) throw notFound('No such virtual machine.');
        return { id: row.id, vmId, processName: row.process_name };
      });

      sim.get('/state', async () => ({ running: ctx.sim.running, paused: ctx.sim.paused }));
      const switches = (body: unknown): Partial<SimulationSwitches> => {
        const b = bodyObject(body);
        const parts: Partial<SimulationSwitches> = {
          status: optionalBool(b, 'status'),
          breaks: optionalBool(b, 'breaks'),
          violations: optionalBool(b, 'violations'),
          messages: optionalBool(b, 'messages'),
          media: optionalBool(b, 'media'),
          tolvane: optionalBool(b, 'tolvane'),
          installs: optionalBool(b, 'installs'),
        };
        return Object.values(parts).every((v) => v === undefined)
          ? {
              status: true,
              breaks: true,
              violations: true,
              messages: true,
              media: true,
              tolvane: true,
              installs: true,
            }
          : parts;
      };
      sim.post('/pause', async (request) => {
        const s = switches(request.body);
        ctx.sim.setPaused(Object.fromEntries(Object.entries(s).filter(([, v]) => v !== undefined)));
        return { paused: ctx.sim.paused };
      });
      sim.post('/resume', async (request) => {
        const s = switches(request.body);
        ctx.sim.setPaused(
          Object.fromEntries(
            Object.entries(s)
              .filter(([, v]) => v !== undefined)
              .map(([k, v]) => [k, !v]),
          ),
        );
        return { paused: ctx.sim.paused };
      });
      sim.post('/tick', async (_request, reply) => {
        ctx.sim.tick();
        return reply.code(204).send();
      });

      sim.get<{ Querystring: { limit?: string } }>('/audit', async (request) => {
        const limit = Math.min(Math.max(Number(request.query.limit) || 50, 1), 500);
        return latestAudit(ctx.db, limit);
      });
    },
    { prefix: '/__sim' },
  );
}
