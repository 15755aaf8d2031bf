import type { FastifyInstance } from 'fastify';
import cors from '@fastify/cors';
import { sendError } from './errors.ts';

/**
 * CORS for the console's origins only, with credentials. A browser request from any other origin is
 * refused outright: the refresh cookie is SameSite=None, so without this another site could make the
 * browser spend or revoke it.
 */
export async function installOrigins(app: FastifyInstance, allowed: () => string[]): Promise<void> {
  const isAllowed = (origin: string, host: string | undefined): boolean =>
    allowed().includes(origin) ||
    (host !== undefined && (origin === `http://${host}` || origin === `https://${host}`));

  await app.register(cors, {
    origin: (origin, cb) => cb(null, origin !== undefined && allowed().includes(origin) ? origin : false),
    credentials: true,
    methods: ['GET', 'HEAD', 'POST', 'PUT', 'PATCH', 'DELETE'],
    allowedHeaders: [
      'Content-Type',
      'Authorization',
      'X-Orvalis-Client',
      'X-Requested-With',
      'X-SignalR-User-Agent',
      'x-archive-path',
    ],
    maxAge: 600,
  });

  app.addHook('onRequest', async (request, reply) => {
    const origin = request.headers.origin;
    if (origin !== undefined && !isAllowed(origin, request.headers.host)) {
      return sendError(reply, 403, 'This origin may not call the service.', 'origin_not_allowed');
    }
  });
}

export function originAllowed(allowed: string[], origin: string | undefined): boolean {
  return origin === undefined || allowed.includes(origin);
}
