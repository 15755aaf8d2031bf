import Fastify, { type FastifyInstance } from 'fastify';
import cookie from '@fastify/cookie';
import type { AppContext, Area } from './context.ts';
import { clearAllData, migrate, openDatabase } from './db/database.ts';
import { defaultSettings, type StandinSettings } from './settings.ts';
import { TokenService, loadSigningSecret } from './auth/tokens.ts';
import { Throttle } from './auth/throttle.ts';
import { adminFromToken } from './auth/guard.ts';
import { MonitorHub } from './hub/hub.ts';
import { Outbox } from './mail/outbox.ts';
import { FailureRules } from './http/failures.ts';
import { installErrorHandling, sendError } from './http/errors.ts';
import { installOrigins, originAllowed } from './http/origins.ts';
import { installRequestLog } from './http/request-log.ts';
import { Simulation } from './sim/simulation.ts';
import { controlRoutes } from './sim/control-routes.ts';
import { hubRoutes } from './hub/routes.ts';
import { auditMigrations } from './audit/store.ts';
import { adminMigrations } from './admin/store.ts';
import { ownAdminRoutes } from './admin/routes.ts';
import { authMigrations } from './auth/refresh-store.ts';
import { ssoMigrations } from './auth/sso-store.ts';
import { authRoutes } from './auth/routes.ts';
import { mfaRoutes } from './auth/mfa-routes.ts';
import { ssoRoutes } from './auth/sso-routes.ts';
import { workstationMigrations } from './workstations/store.ts';
import { workstationRoutes } from './workstations/routes.ts';
import { employeeMigrations } from './employees/store.ts';
import { employeeRoutes } from './employees/routes.ts';
import { breakMigrations } from './breaks/store.ts';
import { breakRoutes } from './breaks/routes.ts';
import { seedBreaks, seedPeople, seedWorkstations } from './seed/seed.ts';
import { securityArea } from './security/area.ts';
import { policiesArea } from './policies/area.ts';
import { installsArea } from './installs/area.ts';
import { filterArea } from './filter/area.ts';
import { activityArea } from './activity/area.ts';
import { registrationArea } from './registration/area.ts';
import { auditTrailArea } from './audit/trail-area.ts';
import { administratorListArea } from './admin/list-area.ts';
import { viewingArea } from './viewing/area.ts';

declare module 'fastify' {
  interface FastifyInstance {
    standin: AppContext;
  }
}

/**
 * The areas of the service, in schema and seed order (a table may refer only to tables of earlier areas).
 * A new area adds its folder and one line here.
 */
export const AREAS: Area[] = [
  { name: 'audit', migrations: auditMigrations },
  { name: 'admin', migrations: adminMigrations, routes: ownAdminRoutes },
  {
    name: 'auth',
    migrations: [...authMigrations, ...ssoMigrations],
    routes: async (app, ctx) => {
      await authRoutes(app, ctx);
      await mfaRoutes(app, ctx);
      await ssoRoutes(app, ctx);
    },
  },
  {
    name: 'workstations',
    migrations: workstationMigrations,
    seed: seedWorkstations,
    routes: workstationRoutes,
  },
  { name: 'employees', migrations: employeeMigrations, seed: seedPeople, routes: employeeRoutes },
  { name: 'breaks', migrations: breakMigrations, seed: seedBreaks, routes: breakRoutes },
  securityArea,
  policiesArea,
  installsArea,
  filterArea,
  activityArea,
  registrationArea,
  auditTrailArea,
  administratorListArea,
  viewingArea(),
  { name: 'hub', routes: hubRoutes },
];

export interface BuildOptions extends Partial<StandinSettings> {
  /** Empty the database and seed the demo estate again (a fresh database is always seeded). */
  reset?: boolean;
  /** Areas to use instead of `AREAS` (tests of one area). */
  areas?: Area[];
}

/** Builds the stand-in in-process; the caller listens (port 0 in tests) and closes. */
export async function buildApp(options: BuildOptions = {}): Promise<FastifyInstance> {
  const { reset = false, areas = AREAS, ...overrides } = options;
  const settings = defaultSettings(overrides);
  const db = openDatabase(settings.dataDir);
  migrate(
    db,
    areas.flatMap((a) => a.migrations ?? []),
  );

  const app = Fastify({ logger: false, trustProxy: false, bodyLimit: 1024 * 1024 });
  const ctx = {} as AppContext;
  Object.assign(ctx, {
    db,
    settings,
    tokens: new TokenService(
      loadSigningSecret(settings.dataDir),
      () => ctx.settings.accessTokenTtlSeconds,
      () => ctx.settings.employeeTokenTtlSeconds,
    ),
    throttle: new Throttle(() => ctx.settings.loginThrottle),
    hub: new MonitorHub({
      authenticate: (token) => adminFromToken(ctx, token),
      originAllowed: (origin) => originAllowed(ctx.settings.allowedOrigins, origin),
    }),
    outbox: new Outbox(),
    failures: new FailureRules(),
    sim: new Simulation(() => ctx),
  } satisfies AppContext);
  app.decorate('standin', ctx);
  app.decorateRequest('admin', null);
  app.decorateRequest('employee', null);
  app.decorateRequest('employeeSessionId', null);

  const seed = async (): Promise<void> => {
    clearAllData(db);
    for (const area of areas) await area.seed?.(ctx);
  };
  const empty =
    (db.prepare('SELECT COUNT(*) AS n FROM administrators').get() as { n: number } | undefined)?.n === 0;
  if (reset || empty) await seed();

  // An empty body with a JSON content type counts as no body, as the console's bodiless POSTs may send one.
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
  if (settings.logRequests) installRequestLog(app);
  await installOrigins(app, () => ctx.settings.allowedOrigins);
  await app.register(cookie);

  app.addHook('onRequest', async (request, reply) => {
    const path = request.url.split('?')[0]!;
    if (path.startsWith('/__sim/')) return;
    const rule = ctx.failures.take(request.method, path);
    if (rule) return sendError(reply, rule.status, rule.message, rule.code);
  });

  for (const area of areas) await area.routes?.(app, ctx);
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
