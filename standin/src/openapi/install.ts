import type { FastifyInstance } from 'fastify';
import { describeMismatch, checkAnswer } from './answers.ts';
import { loadContract, type ContractOperation } from './document.ts';
import { recordMismatch } from './mismatches.ts';
import { requestCheck } from './requests.ts';

declare module 'fastify' {
  interface FastifyContextConfig {
    /** The contract's operation this route serves, set as the route is added. */
    contractOperation?: ContractOperation;
  }
}

export interface ServedRoute {
  /** `GET /api/vms/:id/presence`, as the stand-in registered it. */
  route: string;
  operation: ContractOperation | undefined;
}

const routesOf = new WeakMap<FastifyInstance, ServedRoute[]>();

/** The `/api/` routes an app serves, each with the contract's operation for it (if any). */
export function servedRoutes(app: FastifyInstance): ServedRoute[] {
  return routesOf.get(app) ?? [];
}

/**
 * Holds every route to the service contract, in one place: as each route is added, its requests get the
 * contract's schemas as a last pre-handler check (after the access rules, before the handler), and with `checkAnswers` every answer is checked against it. An answer
 * that does not fit is recorded (tests fail on it) and replaced with a 500 naming the call, the status
 * and the first wrong field, so that whoever made the call sees it. Call before any route is added.
 */
export function installContract(app: FastifyInstance, checkAnswers: () => boolean): void {
  const contract = loadContract();
  const served: ServedRoute[] = [];
  routesOf.set(app, served);
  app.addHook('onRoute', (route) => {
    if (!route.url?.startsWith('/api/')) return;
    const methods = Array.isArray(route.method) ? route.method : [route.method];
    const method = methods.find((m) => m !== 'HEAD');
    if (!method) return;
    const op = contract.find(method, route.url);
    served.push({ route: `${method} ${route.url}`, operation: op });
    if (!op) return;
    route.config = { ...route.config, contractOperation: op };
    const check = requestCheck(op, route.url);
    if (!check) return;
    const own = route.preHandler
      ? Array.isArray(route.preHandler)
        ? route.preHandler
        : [route.preHandler]
      : [];
    route.preHandler = [...own, check] as typeof route.preHandler;
  });

  app.addHook('onSend', async (request, reply, payload) => {
    if (!checkAnswers() || request.method === 'HEAD') return payload;
    const op = (reply.routeOptions.config as { contractOperation?: ContractOperation }).contractOperation;
    if (!op) return payload;
    const contentType = reply.getHeader('content-type')?.toString();
    const body =
      payload === null || payload === undefined
        ? ''
        : typeof payload === 'string'
          ? payload
          : Buffer.isBuffer(payload)
            ? /json/i.test(contentType ?? '')
              ? payload.toString('utf8')
              : 'bytes'
            : null;
    const mismatch = checkAnswer(op, reply.statusCode, contentType, body);
    if (!mismatch) return payload;
    recordMismatch(mismatch);
    reply.code(500).type('application/json; charset=utf-8');
    return JSON.stringify({
      message: `The answer does not match the contract: ${describeMismatch(mismatch)}`,
      error: 'Internal Server Error',
      code: 'contract_mismatch',
    });
  });
}
