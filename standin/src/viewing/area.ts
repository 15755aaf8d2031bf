import type { Area } from '../context.ts';
import { DEFAULT_TIMINGS, ViewingService, type ViewingTimings } from './service.ts';
import { viewingRoutes } from './routes.ts';
import { agentControlRoutes } from './sim-routes.ts';
import { seedViewingCapabilities } from './seed.ts';
import type { AgentPages } from '../agent/browser.ts';
import type { HubConnection } from '../hub/hub.ts';
import type { AddressInfo } from 'node:net';
import { FROM_AGENT, TO_AGENT } from '../agent/contract.ts';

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
      const viewing = new ViewingService(
        ctx,
        () => ownUrl(app.server.address() as AddressInfo | null),
        options.timings ?? DEFAULT_TIMINGS,
        options.pages?.(),
      );
      app.decorate('viewing', viewing);
      // Contributed here rather than as a fixed `hub` record: the handlers belong to this app's sessions.
      const admins = ['admin'] as const;
      const agents = ['agent'] as const;
      const method = (handle: (c: HubConnection, a: unknown[]) => unknown) => ({ callers: admins, handle });
      const agentMethods = Object.fromEntries(
        Object.values(FROM_AGENT).map((name) => [
          name,
          { callers: agents, handle: (c: HubConnection, a: unknown[]) => viewing.fromAgent(c, name, a) },
        ]),
      );
      ctx.hub.contribute('viewing', {
        methods: {
          JoinViewingSession: method((c, a) => viewing.join(c, a)),
          RejoinViewingSession: method((c, a) => viewing.rejoin(c, a)),
          SendOffer: method((c, a) => viewing.offer(c, a)),
          SendIceCandidateToAgent: method((c, a) => viewing.candidate(c, a)),
          SendChatToAgent: method((c, a) => viewing.chat(c, a)),
          StartMicCall: method((c, a) => viewing.startCall(c, a)),
          EndMicCall: method((c, a) => viewing.endCall(c, a)),
          ...agentMethods,
        },
        events: {
          ...Object.fromEntries(CONSOLE_EVENTS.map((e) => [e, admins])),
          ...Object.fromEntries(Object.values(TO_AGENT).map((e) => [e, agents])),
        },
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
      // Before the server stops listening, so the agents leave the hub cleanly rather than retrying.
      app.addHook('preClose', async () => viewing.shutdown());
    },
  };
}

/** Where the simulated agents reach this service's hub: its own listening address, on loop-back. */
function ownUrl(address: AddressInfo | null): string {
  if (!address) throw new Error('the service is not listening');
  const wildcard = address.address === '0.0.0.0' || address.address === '::';
  const host = wildcard ? '127.0.0.1' : address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return `http://${host}:${address.port}`;
}
