import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentHubPrincipal } from '../access/request.ts';
import { HUB, access } from '../access/need.ts';
import { HUB_PATH } from './hub.ts';

export async function hubRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Negotiation takes the token from the header; browsers' WebSocket requests carry it in `access_token`.
  app.post<{ Querystring: { negotiateVersion?: string; access_token?: string } }>(
    `${HUB_PATH}/negotiate`,
    access(HUB),
    async (request) => {
      const principal = currentHubPrincipal(request);
      return ctx.hub.negotiate(principal, Number(request.query.negotiateVersion ?? 0) >= 1 ? 1 : 0);
    },
  );

  app.server.on('upgrade', (req, socket, head) => {
    ctx.hub.upgrade(req, socket, head).catch(() => socket.destroy());
  });
}
