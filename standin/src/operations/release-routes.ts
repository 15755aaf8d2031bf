import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, currentAgentVm } from '../access/request.ts';
import { AGENT, SUPER_ONLY, access, reads, writes } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, conflict } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { getVm, setAgentVersion } from '../workstations/store.ts';
import { checkRelease, compareVersions } from './releases.ts';
import { effectiveSetting, insertRelease, listReleases, releaseExists } from './store.ts';

export function releaseRoutes(app: FastifyInstance, ctx: AppContext): void {
  // Releases reach every organisation's agents.
  const read = access(reads('Settings'));
  const write = access(writes('Settings', { roles: SUPER_ONLY, orgWide: true }));
  const now = (): Date => ctx.sim.clock.now();

  app.get('/api/software-releases', read, async () => listReleases(ctx.db));

  app.post('/api/software-releases', write, async (request, reply) => {
    const release = checkRelease(bodyObject(request.body));
    if (releaseExists(ctx.db, release.version, release.channel)) {
      throw conflict(
        `Version ${release.version} is already published on the ${release.channel} channel.`,
        'duplicate_release',
      );
    }
    const admin = currentAdmin(request);
    const stored = insertRelease(ctx.db, {
      ...release,
      id: randomUUID(),
      publishedUtc: now().toISOString(),
      publishedBy: admin.id,
    });
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: admin.id,
      sourceAddress: request.ip,
      metadata: {
        setting: 'SoftwareRelease',
        action: 'Published',
        releaseId: stored.id,
        version: stored.version,
        channel: stored.channel,
      },
      at: now(),
    });
    return reply.code(201).send(stored);
  });

  // ---- What the agents ask: the newest release on their channel, and that they installed it ----

  app.get('/api/agents/update', access(AGENT), async (request) => {
    const vmId = currentAgentVm(request);
    const channel = effectiveSetting(ctx.db, vmId, 'Update.Channel');
    const current = getVm(ctx.db, vmId)!.agent_version;
    const newest = listReleases(ctx.db)
      .filter((r) => r.channel === channel)
      .sort((a, b) => compareVersions(b.version, a.version))[0];
    const offered = newest && !isOlderOrSame(newest.version, current) ? newest : null;
    return { channel, currentVersion: current, release: offered };
  });

  app.post('/api/agents/updated', access(AGENT), async (request, reply) => {
    const vmId = currentAgentVm(request);
    const body = bodyObject(request.body);
    const version = typeof body.version === 'string' ? body.version.trim() : '';
    if (!/^\d{1,9}(\.\d{1,9}){1,3}$/.test(version))
      throw new ServiceError(
        400,
        'version must be dotted numbers, such as 1.4.2.',
        'invalid_request',
        'version',
      );
    const from = getVm(ctx.db, vmId)!.agent_version;
    setAgentVersion(ctx.db, vmId, version);
    recordAudit(ctx.db, {
      eventType: 'AgentUpdated',
      vmId,
      sourceAddress: request.ip,
      metadata: { from, to: version, channel: effectiveSetting(ctx.db, vmId, 'Update.Channel') },
      at: now(),
    });
    return reply.code(204).send();
  });
}

/** Versions the agent may report with a prefix or suffix ("v1.2.0", "1.2.0-beta") compare by their numbers. */
function isOlderOrSame(candidate: string, current: string): boolean {
  const numbers = /\d+(\.\d+)*/.exec(current)?.[0];
  return numbers !== undefined && compareVersions(candidate, numbers) <= 0;
}
