// /__sim/agents/{vmId}: how tests and demos steer a workstation's simulated agent, and read what it got.

import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { badRequest, forbidden, notFound } from '../http/errors.ts';
import { getVm } from '../workstations/store.ts';
import type { ViewingService } from './service.ts';

const CALL_ANSWERS = ['accept', 'decline', 'ring'];

export function agentControlRoutes(app: FastifyInstance, ctx: AppContext, viewing: ViewingService): void {
  void app.register(
    async (sim) => {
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
        if (body.muted !== undefined) {
          if (typeof body.muted !== 'boolean') throw badRequest('muted must be true or false.');
          r.employeeMuted = body.muted;
          for (const id of viewing.liveSessionIds(vmId))
            viewing.toConsole(id, 'MicCallMuteChanged', [id, body.muted]);
        }
        if (body.freeze !== undefined) {
          if (typeof body.freeze !== 'boolean') throw badRequest('freeze must be true or false.');
          for (const id of viewing.liveSessionIds(vmId))
            await viewing.agents.browser.freeze(id, body.freeze).catch(() => undefined);
        }
        return { vmId, callAnswer: r.callAnswer, employeeMuted: r.employeeMuted };
      });

      /** The agent ends its live sessions: the console gets `SessionEnded`. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/end-session', async (request) => ({
        ended: await viewing.endOnMachine(request.params.vmId),
      }));

      /** The employee writes in the chat window: `text` reaches every console watching the machine. */
      sim.post<{ Params: { vmId: string }; Body: unknown }>('/:vmId/chat', async (request) => {
        const text = (request.body as { text?: unknown } | null)?.text;
        if (typeof text !== 'string' || text === '') throw badRequest('text must be a non-empty string.');
        const ids = viewing.liveSessionIds(request.params.vmId);
        for (const id of ids) viewing.toConsole(id, 'ChatMessage', [text]);
        return { sessions: ids.length };
      });

      /** The employee hangs up a microphone call. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/end-call', async (request) => {
        const ids = viewing.liveSessionIds(request.params.vmId);
        viewing.agents.endCall(request.params.vmId);
        for (const id of ids) viewing.toConsole(id, 'MicCallEnded', []);
        return { sessions: ids.length };
      });

      /** Closes the agent's peer connections, as a network failure would; the sessions stay. */
      sim.post<{ Params: { vmId: string } }>('/:vmId/drop-connection', async (request) => {
        const ids = viewing.liveSessionIds(request.params.vmId);
        for (const id of ids) await viewing.agents.browser.drop(id).catch(() => undefined);
        return { sessions: ids.length };
      });
    },
    { prefix: '/__sim/agents' },
  );
}
