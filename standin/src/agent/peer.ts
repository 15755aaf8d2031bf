// One workstation's simulated agent as the service sees it: a hub connection of its own, made with the
// machine's agent token, that takes viewing sessions and answers them with pages of the agents' browser.

import { HubConnectionBuilder, HubConnectionState, LogLevel, type HubConnection } from '@microsoft/signalr';
import type { AgentPages, AgentPicture } from './browser.ts';
import { FROM_AGENT, TO_AGENT, type SessionPicture, type SessionStart } from './contract.ts';

export type CallAnswer = 'accept' | 'decline' | 'ring';

/** Per-machine behaviour and what the agent received. */
export interface AgentRecord {
  callAnswer: CallAnswer;
  employeeMuted: boolean;
  inputs: unknown[];
  chats: string[];
  calls: { startedUtc: string; outcome: CallAnswer | 'ended' }[];
  talkTracks: number;
  /** Audio packets of the console's talk that reached the agent. */
  talkPackets: number;
  peerStates: string[];
}

/** What the agent knows of its own machine. */
export interface MachineFacts {
  vmName: string;
  displays: { name: string; color: string }[];
}

export interface AgentDeps {
  /** The service's origin, where the hub is. */
  serviceUrl(): string;
  /** The machine's agent token, issued when the agent enrols (again after its token was replaced). */
  enrol(): string;
  facts(): MachineFacts;
  pages: AgentPages;
  record: AgentRecord;
  /** How long the employee takes to answer a call. */
  answerDelayMs: number;
}

const RECORD_LIMIT = 500;

interface AgentSession {
  /** Operations on the session's page run one after another (an offer before its candidates). */
  chain: Promise<unknown>;
  /** The agent's candidates wait until its answer has gone out. */
  answered: boolean;
  heldCandidates: string[];
}

export class SimulatedAgent {
  private hub: HubConnection | null = null;
  private token: string | null = null;
  private connecting: Promise<void> | null = null;
  private readonly sessions = new Map<string, AgentSession>();
  private readonly timers = new Set<NodeJS.Timeout>();

  constructor(
    readonly vmId: string,
    private readonly deps: AgentDeps,
  ) {}

  get connected(): boolean {
    return this.hub?.state === HubConnectionState.Connected;
  }

  sessionIds(): string[] {
    return [...this.sessions.keys()];
  }

  /** Connects (enrolling first when it has no token); resolves once the hub connection is up. */
  connect(): Promise<void> {
    if (this.connected) return Promise.resolve();
    this.connecting ??= this.open().finally(() => {
      this.connecting = null;
    });
    return this.connecting;
  }

  private async open(): Promise<void> {
    if (this.hub && this.hub.state !== HubConnectionState.Disconnected) {
      // Reconnecting by itself: wait for it, then use what it reached.
      await new Promise<void>((resolve) => {
        const check = setInterval(() => {
          if (this.hub?.state !== HubConnectionState.Reconnecting) {
            clearInterval(check);
            resolve();
          }
        }, 50);
      });
      if (this.connected) return;
    }
    this.token ??= this.deps.enrol();
    const hub = new HubConnectionBuilder()
      .withUrl(`${this.deps.serviceUrl()}/hubs/monitor`, { accessTokenFactory: () => this.token ?? '' })
      .withAutomaticReconnect([0, 500, 2000, 5000])
      .configureLogging(LogLevel.None)
      .build();
    this.listen(hub);
    hub.onclose(() => {
      // Closed for good (its token replaced, the service gone): the next session enrols anew.
      if (this.hub === hub) {
        this.hub = null;
        this.token = null;
      }
    });
    this.hub = hub;
    try {
      await hub.start();
    } catch (error) {
      this.hub = null;
      this.token = null;
      throw error;
    }
  }

  private listen(hub: HubConnection): void {
    hub.on(TO_AGENT.start, async (id: string, start: SessionStart) => {
      await this.start(id, start);
      return true;
    });
    hub.on(TO_AGENT.offer, (id: string, sdp: string) =>
      this.run(id, async (s) => {
        const answer = await this.deps.pages.answer(id, sdp);
        await this.call(FROM_AGENT.answer, id, answer);
        s.answered = true;
        for (const c of s.heldCandidates.splice(0)) void this.call(FROM_AGENT.candidate, id, c).catch(noop);
        return true;
      }),
    );
    hub.on(TO_AGENT.candidate, (id: string, text: string) =>
      this.run(id, async () => {
        let init: unknown;
        try {
          init = JSON.parse(text);
        } catch {
          throw new Error('The ICE candidate is not valid JSON.');
        }
        await this.deps.pages.candidate(id, init);
        return true;
      }),
    );
    hub.on(TO_AGENT.chat, (id: string, text: string) => {
      this.own(id);
      push(this.deps.record.chats, text);
      // The employee's chat window answers.
      this.later(() => void this.call(FROM_AGENT.chat, id, `Received: ${text}`).catch(noop), 50);
      return true;
    });
    hub.on(TO_AGENT.ring, (id: string) => {
      this.own(id);
      const r = this.deps.record;
      const answer = r.callAnswer;
      push(r.calls, { startedUtc: new Date().toISOString(), outcome: answer });
      if (answer === 'ring') return true;
      this.later(async () => {
        const accepted = answer === 'accept';
        await this.call(accepted ? FROM_AGENT.callAccepted : FROM_AGENT.callDeclined, id).catch(noop);
        if (accepted) await this.call(FROM_AGENT.muteChanged, id, r.employeeMuted).catch(noop);
      }, this.deps.answerDelayMs);
      return true;
    });
    hub.on(TO_AGENT.hangUp, (id: string) => {
      this.own(id);
      const last = this.deps.record.calls.at(-1);
      if (last) last.outcome = 'ended';
      return true;
    });
    hub.on(TO_AGENT.quality, (id: string, p: SessionPicture) =>
      this.run(id, async () => {
        await this.deps.pages.quality(id, p.width, p.height, p.fps);
        return true;
      }),
    );
    hub.on(TO_AGENT.close, async (id: string) => {
      await this.closeSession(id);
      return true;
    });
  }

  private async start(id: string, start: SessionStart): Promise<void> {
    if (this.sessions.has(id)) throw new Error('The session is already open on this agent.');
    const session: AgentSession = { chain: Promise.resolve(), answered: false, heldCandidates: [] };
    this.sessions.set(id, session);
    const facts = this.deps.facts();
    const picture: AgentPicture = {
      vmName: facts.vmName,
      displays: facts.displays,
      displayIndex: start.displayIndex,
      width: start.width,
      height: start.height,
      fps: start.fps,
      audio: start.audio,
    };
    const r = this.deps.record;
    try {
      await this.deps.pages.open(id, picture, (type, payload) => {
        switch (type) {
          case 'IceCandidate':
            if (session.answered) void this.call(FROM_AGENT.candidate, id, payload).catch(noop);
            else session.heldCandidates.push(payload);
            break;
          case 'Input':
            push(r.inputs, parseOr(payload));
            break;
          case 'TalkTrack':
            r.talkTracks += 1;
            break;
          case 'TalkAudio':
            r.talkPackets += Number(payload) || 0;
            break;
          case 'PeerState':
            push(r.peerStates, payload);
            break;
          default:
            break;
        }
      });
    } catch (error) {
      this.sessions.delete(id);
      throw error;
    }
  }

  private own(id: string): AgentSession {
    const s = this.sessions.get(id);
    if (!s) throw new Error('This agent has no such viewing session.');
    return s;
  }

  private run<T>(id: string, step: (s: AgentSession) => Promise<T>): Promise<T> {
    const s = this.own(id);
    const next = s.chain.then(() => step(s));
    s.chain = next.catch(noop);
    return next;
  }

  private call(method: string, ...args: unknown[]): Promise<unknown> {
    if (!this.hub || !this.connected) return Promise.reject(new Error('The agent is not connected.'));
    return this.hub.invoke(method, ...args);
  }

  private async closeSession(id: string): Promise<void> {
    this.sessions.delete(id);
    await this.deps.pages.close(id);
  }

  // ---- What the employee or the machine does (the /__sim/agents controls) ----

  /** Ends every session from the agent's side; answers how many the service ended. */
  async endSessions(): Promise<number> {
    return this.each((id) => this.call(FROM_AGENT.end, id));
  }

  /** The employee writes in the chat window: the text goes to every session that carries chat. */
  async employeeChat(text: string): Promise<number> {
    return this.each((id) => this.call(FROM_AGENT.chat, id, text));
  }

  async employeeHangsUp(): Promise<number> {
    const last = this.deps.record.calls.at(-1);
    if (last) last.outcome = 'ended';
    return this.each((id) => this.call(FROM_AGENT.callEnded, id));
  }

  async employeeMutes(muted: boolean): Promise<number> {
    this.deps.record.employeeMuted = muted;
    return this.each((id) => this.call(FROM_AGENT.muteChanged, id, muted));
  }

  async freeze(on: boolean): Promise<void> {
    await this.each((id) => this.deps.pages.freeze(id, on));
  }

  /** Closes the peer connections as a network failure would; the sessions stay. */
  async dropMedia(): Promise<number> {
    return this.each((id) => this.deps.pages.drop(id));
  }

  /** Closes every page and the hub connection; the next session connects (and enrols) again. */
  async stop(): Promise<void> {
    for (const t of this.timers) clearTimeout(t);
    this.timers.clear();
    const hub = this.hub;
    this.hub = null;
    this.token = null;
    await Promise.all(this.sessionIds().map((id) => this.closeSession(id)));
    await hub?.stop().catch(noop);
  }

  private async each(action: (id: string) => Promise<unknown>): Promise<number> {
    const results = await Promise.allSettled(this.sessionIds().map(action));
    return results.filter((r) => r.status === 'fulfilled').length;
  }

  private later(fn: () => unknown, ms: number): void {
    const t = setTimeout(() => {
      this.timers.delete(t);
      void fn();
    }, ms);
    this.timers.add(t);
  }
}

function noop(): void {}

export function push<T>(list: T[], item: T): void {
  list.push(item);
  if (list.length > RECORD_LIMIT) list.splice(0, list.length - RECORD_LIMIT);
}

function parseOr(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}
