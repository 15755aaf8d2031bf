import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import type { ViewingService } from './service.ts';

type WithBody = { Params: { id: string }; Body: unknown };

const objectBody = (body: unknown): Record<string, unknown> =>
  body && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {};

export function viewingRoutes(app: FastifyInstance, ctx: AppContext, viewing: ViewingService): void {
  const guard = { preHandler: requireAdmin(ctx) };

  app.post<WithBody>('/api/vms/:id/stream-ticket', guard, async (request) =>
    viewing.ticket(currentAdmin(request), request.params.id, objectBody(request.body), request.ip),
  );

  app.post<WithBody>('/api/viewing-sessions/:id/quality', guard, async (request) =>
    viewing.changeQuality(currentAdmin(request), request.params.id, objectBody(request.body)),
  );

  app.post<WithBody>('/api/viewing-sessions/:id/events', guard, async (request, reply) => {
    viewing.logEvent(currentAdmin(request), request.params.id, objectBody(request.body));
    return reply.code(204).send();
  });

  app.post<WithBody>('/api/viewing-sessions/:id/stop', guard, async (request, reply) => {
    await viewing.stop(currentAdmin(request), request.params.id, objectBody(request.body));
    return reply.code(204).send();
  });

  app.get<{ Params: { id: string } }>('/api/vms/:id/presence', guard, async (request) =>
    viewing.presence(currentAdmin(request), request.params.id),
  );
}
