import type { Area } from '../context.ts';
import { DEFAULT_TIMINGS, ViewingService, type ViewingTimings } from './service.ts';
import { viewingRoutes } from './routes.ts';
import { agentControlRoutes } from './sim-routes.ts';
import { seedViewingCapabilities } from './seed.ts';
import type { AgentPages } from '../agent/browser.ts';
import type { HubConnection } from '../hub/hub.ts';

/** What the service relays to a console's session connection. */
const CONSOLE_EVENTS = [
  'Answer',
  'IceCandidate',
  'SessionEnded',
  'ChatMessage',
  'MicCallAccepted',
  'MicCallDeclined',
  'MicCallEnded',
  'MicCallMuteChanged',
];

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
      // Contributed here rather than as a fixed `hub` record: the handlers belong to this app's sessions.
      const admins = ['admin'] as const;
      const method = (handle: (c: HubConnection, a: unknown[]) => unknown) => ({ callers: admins, handle });
      ctx.hub.contribute('viewing', {
        methods: {
          JoinViewingSession: method((c, a) => viewing.join(c, a)),
          RejoinViewingSession: method((c, a) => viewing.rejoin(c, a)),
          SendOffer: method((c, a) => viewing.offer(c, a)),
          SendIceCandidateToAgent: method((c, a) => viewing.candidate(c, a)),
          SendChatToAgent: method((c, a) => viewing.chat(c, a)),
          StartMicCall: method((c, a) => viewing.startCall(c, a)),
          EndMicCall: method((c, a) => viewing.endCall(c, a)),
        },
        events: Object.fromEntries(CONSOLE_EVENTS.map((e) => [e, admins])),
      });
      ctx.hub.onDisconnect((c) => viewing.disconnected(c));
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
