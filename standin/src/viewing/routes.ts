import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { callerMay, currentAdmin } from '../access/request.ts';
import { MANAGERS, access, reads, signedIn } from '../access/need.ts';
import type { ViewingService } from './service.ts';

type WithBody = { Params: { id: string }; Body: unknown };

const objectBody = (body: unknown): Record<string, unknown> =>
  body && typeof body === 'object' && !Array.isArray(body) ? (body as Record<string, unknown>) : {};

export function viewingRoutes(app: FastifyInstance, ctx: AppContext, viewing: ViewingService): void {
  // Watching follows the Live Monitoring tab; acting on the machine needs a manager role writing it.
  const live = access(reads('LiveMonitoring'));
  const guard = access(signedIn());

  app.post<WithBody>('/api/vms/:id/stream-ticket', live, async (request) => {
    const admin = currentAdmin(request);
    const mayAct = MANAGERS.includes(admin.role) && callerMay(request, 'LiveMonitoring', true);
    return viewing.ticket(admin, request.params.id, objectBody(request.body), request.ip, mayAct);
  });

  app.post<WithBody>('/api/viewing-sessions/:id/quality', live, async (request) =>
    viewing.changeQuality(currentAdmin(request), request.params.id, objectBody(request.body)),
  );

  app.post<WithBody>('/api/viewing-sessions/:id/events', live, async (request, reply) => {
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
