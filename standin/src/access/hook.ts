// The access hook: every route's declared need is enforced here, before the body is read and before the
// handler runs. Routes that declare nothing are refused and listed, so the route walk test catches them.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { bearerToken } from '../auth/tokens.ts';
import { ServiceError, sendError } from '../http/errors.ts';
import { PUBLIC, type Need } from './need.ts';
import { adminCaller, agentCaller, employeeCaller } from './caller.ts';
import { decideAdmin, PASSWORD_CHANGE_REQUIRED } from './decide.ts';
import { hubPrincipal } from './hub.ts';
import { UNAUTHORIZED } from './request.ts';

export interface DeclaredRoute {
  method: string;
  url: string;
  need: Need | undefined;
}

interface Registered {
  method: string;
  url: string;
  // Read when asked: a plugin's own onRoute hook (`declareAll`) may set the need after this one ran.
  options: { config?: { access?: Need } };
}

const ROUTES = new WeakMap<FastifyInstance, Registered[]>();

/** Every route registered after collecting started, with what it declared. */
export function declaredRoutes(app: FastifyInstance): DeclaredRoute[] {
  return (ROUTES.get(app) ?? []).map((r) => ({
    method: r.method,
    url: r.url,
    need: r.options.config?.access,
  }));
}

/** Declares one need for every route a plugin registers (the control API's routes). */
export function declareAll(scope: FastifyInstance, need: Need): void {
  scope.addHook('onRoute', (route) => {
    route.config = { ...route.config, access: route.config?.access ?? need };
  });
}

const UNDECLARED = 'This call has no declared access rule, so it is refused.';

/**
 * Starts collecting the routes with their declarations; call before any route (plugins' own included) is
 * registered.
 */
export function collectRoutes(app: FastifyInstance): void {
  const routes: Registered[] = [];
  ROUTES.set(app, routes);
  app.decorateRequest('admin', null);
  app.decorateRequest('adminSessionId', null);
  app.decorateRequest('adminCaller', null);
  app.decorateRequest('employee', null);
  app.decorateRequest('employeeSessionId', null);
  app.decorateRequest('agentVmId', null);
  app.decorateRequest('hubPrincipal', null);

  app.addHook('onRoute', (route) => {
    const methods = Array.isArray(route.method) ? route.method : [route.method];
    // A CORS preflight carries no credentials and answers only with headers.
    if (methods.every((m) => m === 'OPTIONS') && route.config?.access === undefined)
      route.config = { ...route.config, access: PUBLIC };
    // Fastify's HEAD twin of a GET carries the GET's declaration.
    for (const method of methods) routes.push({ method, url: route.url, options: route });
  });
}

/** Enforces every route's need before its body is read. */
export function enforceAccess(app: FastifyInstance, ctx: AppContext): void {
  app.addHook('onRequest', async (request, reply) => {
    if (request.is404) return;
    const need = request.routeOptions.config.access;
    if (!need) return sendError(reply, 500, UNDECLARED, 'access_undeclared');
    await enforce(ctx, need, request);
  });
}

async function enforce(ctx: AppContext, need: Need, request: FastifyRequest): Promise<void> {
  if (need.kind === 'public' || need.kind === 'control') return;
  if (need.kind === 'hub') {
    const query = request.query as { access_token?: unknown } | undefined;
    const fromQuery = typeof query?.access_token === 'string' ? query.access_token : null;
    const token = bearerToken(request.headers.authorization) ?? fromQuery;
    const principal = token ? await hubPrincipal(ctx, token) : null;
    if (!principal) throw UNAUTHORIZED();
    request.hubPrincipal = principal;
    return;
  }
  const token = bearerToken(request.headers.authorization);
  if (!token) throw UNAUTHORIZED();
  if (need.kind === 'agent') {
    const agent = agentCaller(ctx, token);
    if (!agent) throw UNAUTHORIZED();
    request.agentVmId = agent.vmId;
    return;
  }
  if (need.kind === 'employee') {
    const caller = await employeeCaller(ctx, token);
    if (!caller) throw UNAUTHORIZED();
    if (caller.employee.must_change_password === 1 && !need.pending)
      throw new ServiceError(403, PASSWORD_CHANGE_REQUIRED, 'password_change_required');
    request.employee = caller.employee;
    request.employeeSessionId = caller.sessionId;
    return;
  }
  const caller = await adminCaller(ctx, token);
  if (!caller) throw UNAUTHORIZED();
  const denial = decideAdmin(need, caller);
  if (denial) throw new ServiceError(denial.status, denial.message, denial.code);
  request.admin = caller.admin;
  request.adminSessionId = caller.sessionId;
  request.adminCaller = caller;
}
