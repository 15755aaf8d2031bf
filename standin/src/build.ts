import Fastify, { type FastifyInstance } from 'fastify';
import cookie from '@fastify/cookie';
import type { AppContext, Area } from './context.ts';
import { clearAllData, migrate, openDatabase } from './db/database.ts';
import { defaultSettings, type StandinSettings } from './settings.ts';
import { TokenService, loadSigningSecret } from './auth/tokens.ts';
import { Throttle } from './auth/throttle.ts';
import { SecretBox } from './auth/secret-box.ts';
import { hubPrincipal, principalStillValid } from './access/hub.ts';
import { collectRoutes, enforceAccess } from './access/hook.ts';
import { openSessionWithoutCookie } from './auth/store.ts';
import { administratorCount } from './admin/store.ts';
import { MonitorHub } from './hub/hub.ts';
import { hubRoutes } from './hub/routes.ts';
import { Outbox } from './mail/outbox.ts';
import { FailureRules } from './http/failures.ts';
import { installErrorHandling, sendError } from './http/errors.ts';
import { hostAllowed, installHostCheck } from './http/hosts.ts';
import { installOrigins, originAllowed } from './http/origins.ts';
import { installRequestLog } from './http/request-log.ts';
import { Simulation } from './sim/simulation.ts';
import { controlRoutes } from './sim/control-routes.ts';
import { installContract } from './openapi/install.ts';
import { checkHubEvent } from './openapi/hub-events.ts';
import { recordMismatch } from './openapi/mismatches.ts';
import { docsRoutes } from './openapi/docs-routes.ts';

declare module 'fastify' {
  interface FastifyInstance {
    standin: AppContext;
  }
}

export interface BuildOptions extends Partial<StandinSettings> {
  /** Empty the database and seed the demo estate again (a fresh database is always seeded). */
  reset?: boolean;
}

/**
 * Builds the stand-in from its areas: their schema steps and demo data in list order, their routes and
 * their hub methods and events; the shared HTTP rules, the hub transport and the control API around them.
 */
export async function buildService(
  areas: readonly Area[],
  options: BuildOptions = {},
): Promise<FastifyInstance> {
  const { reset = false, ...overrides } = options;
  const settings = defaultSettings(overrides);
  const db = openDatabase(settings.dataDir);
  migrate(
    db,
    areas.flatMap((a) => a.migrations ?? []),
  );

  const app = Fastify({ logger: false, trustProxy: false, bodyLimit: 1024 * 1024 });
  const ctx = {} as AppContext;
  installContract(app, () => ctx.settings.checkAnswers);
  Object.assign(ctx, {
    db,
    settings,
    tokens: new TokenService(
      loadSigningSecret(settings.dataDir),
      () => ctx.settings.accessTokenTtlSeconds,
      () => ctx.settings.employeeTokenTtlSeconds,
      (adminId) => openSessionWithoutCookie(ctx.db, adminId, ctx.settings.refreshTokenTtlSeconds),
    ),
    secrets: new SecretBox(loadSigningSecret(settings.dataDir, 'sealing-key')),
    throttle: new Throttle(() => ctx.settings.loginThrottle),
    hub: new MonitorHub({
      authenticate: (token) => hubPrincipal(ctx, token),
      stillValid: (principal) => principalStillValid(ctx, principal),
      originAllowed: (origin) => originAllowed(ctx.settings.allowedOrigins, origin),
      hostAllowed: (host) => hostAllowed(ctx.settings.allowedHosts, host),
      observeEvent: (connection, target, args) => {
        if (!ctx.settings.checkAnswers) return;
        const mismatch = checkHubEvent(connection.purpose, target, args);
        if (mismatch) recordMismatch(mismatch);
      },
    }),
    outbox: new Outbox(),
    failures: new FailureRules(),
    sim: new Simulation(() => ctx),
  } satisfies AppContext);
  try {
    for (const area of areas) if (area.hub) ctx.hub.contribute(area.name, area.hub);
  } catch (e) {
    ctx.hub.shutdown();
    db.close();
    throw e;
  }
  app.decorate('standin', ctx);
  collectRoutes(app);

  const seed = async (): Promise<void> => {
    clearAllData(db);
    for (const area of areas) await area.seed?.(ctx);
    for (const area of areas) await area.seedAfter?.(ctx);
  };
  if (reset || administratorCount(db) === 0) await seed();

  // JSON is the only body the API reads (the provider page adds form bodies for its own routes); a text
  // body is refused with 415 rather than read, as a page of another site may send one without asking.
  // An empty body with a JSON content type counts as no body, as the console's bodiless POSTs may send one.
  app.removeAllContentTypeParsers();
  app.addContentTypeParser('application/json', { parseAs: 'string' }, (_req, body, done) => {
    const text = (body as string).trim();
    if (text === '') return done(null, undefined);
    try {
      done(null, JSON.parse(text));
    } catch {
      const err = Object.assign(new Error('The request body is not valid JSON.'), { statusCode: 400 });
      done(err, undefined);
    }
  });
  installErrorHandling(app);
  if (settings.logRequests) installRequestLog(app, settings.requestLogFile);
  installHostCheck(app, () => ctx.settings.allowedHosts);
  await installOrigins(app, () => ctx.settings.allowedOrigins);
  await app.register(cookie);

  app.addHook('onRequest', async (request, reply) => {
    const path = request.url.split('?')[0]!;
    if (path.startsWith('/__sim/')) return;
    const rule = ctx.failures.take(request.method, path);
    if (rule) return sendError(reply, rule.status, rule.message, rule.code);
  });
  enforceAccess(app, ctx);

  for (const area of areas) await area.routes?.(app, ctx);
  await hubRoutes(app, ctx);
  docsRoutes(app);
  await controlRoutes(app, ctx, async () => {
    await seed();
    ctx.throttle.clear();
    ctx.failures.clear();
    ctx.outbox.clear();
  });

  app.addHook('onClose', async () => {
    ctx.sim.stop();
    ctx.hub.shutdown();
    db.close();
  });
  return app;
}
