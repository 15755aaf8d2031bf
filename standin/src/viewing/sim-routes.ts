// /__sim/agents/{vmId}: how tests and demos steer a workstation's simulated agent, and read what it got.

import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { badRequest, forbidden, notFound } from '../http/errors.ts';
import { getVm } from '../workstations/store.ts';
import type { ViewingService } from './service.ts';
import { declareAll } from '../access/hook.ts';
import { CONTROL } from '../access/need.ts';

const CALL_ANSWERS = ['accept', 'decline', 'ring'];

export function agentControlRoutes(app: FastifyInstance, ctx: AppContext, viewing: ViewingService): void {
  void app.register(
    async (sim) => {
      declareAll(sim, CONTROL);
      sim.addHook('onRequest', async () => {
        if (!ctx.settings.control) {
          throw forbidden(
            'The control API is off; start the stand-in with STANDIN_CONTROL=1.',
            'control_disabled',
          );
        }
      });
      sim.addHook('preHandler', async (request) => {
        const { vmId } = request.params as { vmId: string };
        if (!getVm(ctx.db, vmId)) throw notFound('No such virtual machine.');
      });

      /** What the agent received (input, chat, calls) and its live sessions. */
      sim.get<{ Params: { vmId: string } }>('/:vmId', async (request) => {
        const { vmId } = request.params;
        const r = viewing.agents.record(vmId);
        return {
          vmId,
          liveSessions: viewing.liveSessionIds(vmId),
          callAnswer: r.callAnswer,
          employeeMuted: r.employeeMuted,
          inputs: r.inputs,
          chats: r.chats,
          calls: r.calls,
          talkTracks: r.talkTracks,
          talkPackets: r.talkPackets,
          peerStates: r.peerStates,
        };
      });

      /** Switches: `callAnswer` ("accept", "decline", "ring"), `muted`, `freeze`. */
      sim.post<{ Params: { vmId: string }; Body: unknown }>('/:vmId', async (request) => {
        const { vmId } = request.params;
        const body = (request.body ?? {}) as Record<string, unknown>;
        const r = viewing.agents.record(vmId);
        if (body.callAnswer !== undefined) {
          if (typeof body.callAnswer !== 'string' || !CALL_ANSWERS.includes(body.callAnswer)) {
            throw badRequest('callAnswer must be "accept", "decline" or "ring".');
          }
          r.callAnswer = body.callAnswer as typeof r.callAnswer;
        }
        if (body.muted !== undefined && typeof body.muted !== 'boolean')
          throw badRequest('muted must be true or false.');
        if (body.freeze !== undefined && typeof body.freeze !== 'boolean')
          throw badRequest('freeze must be true or false.');
        // The employee's and the machine's doings go through the agent, which tells the service on the hub.
        const agent = viewing.agents.agent(vmId);
        if (typeof body.muted === 'boolean') {
          r.employeeMuted = body.muted;
          await agent?.employeeMutes(body.muted);
        }
        if (typeof body.freeze === 'boolean') await agent?.freeze(body.freeze);
        return { vmId, callAnswer: r.callAnswer, employeeMuted: r.employeeMuted };
      });

      /** The agent ends its live sessions: the console gets `SessionEnded`. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/end-session', async (request) => {
        const agent = viewing.agents.agent(request.params.vmId);
        // A machine whose agent is not ours (a test's own peer) is ended by the service directly.
        const ended = agent ? await agent.endSessions() : await viewing.endOnMachine(request.params.vmId);
        return { ended };
      });

      /** The employee writes in the chat window: `text` reaches every console watching the machine. */
      sim.post<{ Params: { vmId: string }; Body: unknown }>('/:vmId/chat', async (request) => {
        const text = (request.body as { text?: unknown } | null)?.text;
        if (typeof text !== 'string' || text === '') throw badRequest('text must be a non-empty string.');
        return { sessions: (await viewing.agents.agent(request.params.vmId)?.employeeChat(text)) ?? 0 };
      });

      /** The employee hangs up a microphone call. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/end-call', async (request) => {
        return { sessions: (await viewing.agents.agent(request.params.vmId)?.employeeHangsUp()) ?? 0 };
      });

      /** Closes the agent's peer connections, as a network failure would; the sessions stay. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/drop-connection', async (request) => {
        return { sessions: (await viewing.agents.agent(request.params.vmId)?.dropMedia()) ?? 0 };
      });
    },
    { prefix: '/__sim/agents' },
  );
}
