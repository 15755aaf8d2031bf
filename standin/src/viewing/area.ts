import type { Area } from '../context.ts';
import { DEFAULT_TIMINGS, ViewingService, type ViewingTimings } from './service.ts';
import { viewingRoutes } from './routes.ts';
import { agentControlRoutes } from './sim-routes.ts';
import { seedViewingCapabilities } from './seed.ts';
import type { AgentPages } from '../agent/browser.ts';

declare module 'fastify' {
  interface FastifyInstance {
    /** Live viewing sessions and the simulated agents (tests read and steer it). */
    viewing: ViewingService;
  }
}

/** Live viewing: stream tickets, the session's hub methods and relay, presence, the simulated agents. */
export function viewingArea(options: { timings?: ViewingTimings; pages?: () => AgentPages } = {}): Area {
  return {
    name: 'viewing',
    seed: seedViewingCapabilities,
    routes(app, ctx) {
      const viewing = new ViewingService(ctx, options.timings ?? DEFAULT_TIMINGS, options.pages?.());
      app.decorate('viewing', viewing);
      const hub = ctx.hub;
      hub.registerMethod('JoinViewingSession', (c, a) => viewing.join(c, a));
      hub.registerMethod('RejoinViewingSession', (c, a) => viewing.rejoin(c, a));
      hub.registerMethod('SendOffer', (c, a) => viewing.offer(c, a));
      hub.registerMethod('SendIceCandidateToAgent', (c, a) => viewing.candidate(c, a));
      hub.registerMethod('SendChatToAgent', (c, a) => viewing.chat(c, a));
      hub.registerMethod('StartMicCall', (c, a) => viewing.startCall(c, a));
      hub.registerMethod('EndMicCall', (c, a) => viewing.endCall(c, a));
      hub.onDisconnect((c) => viewing.disconnected(c));
      viewingRoutes(app, ctx, viewing);
      agentControlRoutes(app, ctx, viewing);
      // A reset of the stand-in ends every session first, so no page outlives its data.
      app.addHook('onRequest', async (request) => {
        if (
          request.method === 'POST' &&
          request.url.split('?')[0] === '/__sim/reset' &&
          ctx.settings.control
        ) {
          await viewing.reset();
        }
      });
      app.addHook('onClose', async () => viewing.shutdown());
    },
  };
}
