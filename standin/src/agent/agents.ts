// The simulated agents: what each workstation's agent does with a live viewing session, and the
// switches tests and demos turn through /__sim/agents/{vmId}.

import { AgentBrowser, type AgentPages, type AgentPicture } from './browser.ts';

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

/** What the agents tell the console, through the service's relay to the session's hub connection. */
export type AgentToConsole = (sessionId: string, event: string, ...args: unknown[]) => void;

const RECORD_LIMIT = 500;

export class SimulatedAgents {
  readonly browser: AgentPages;
  private readonly records = new Map<string, AgentRecord>();
  /** Session id → machine id, for the sessions that have a page. */
  private readonly sessions = new Map<string, string>();
  private readonly timers = new Set<NodeJS.Timeout>();

  constructor(
    private readonly toConsole: AgentToConsole,
    browser?: AgentPages,
    /** How long an employee takes to answer a call. */
    private readonly answerDelayMs = 300,
  ) {
    this.browser = browser ?? new AgentBrowser();
  }

  record(vmId: string): AgentRecord {
    let r = this.records.get(vmId);
    if (!r) {
      r = {
        callAnswer: 'accept',
        employeeMuted: false,
        inputs: [],
        chats: [],
        calls: [],
        talkTracks: 0,
        talkPackets: 0,
        peerStates: [],
      };
      this.records.set(vmId, r);
    }
    return r;
  }

  /** Forgets every record and switch (a reset of the stand-in). */
  clearRecords(): void {
    this.records.clear();
  }

  async ready(): Promise<void> {
    await this.browser.ready();
  }

  /** Opens the session's page, drawing the picture; candidates and input come back through `toConsole`. */
  async open(sessionId: string, vmId: string, picture: AgentPicture): Promise<void> {
    this.sessions.set(sessionId, vmId);
    await this.browser.open(sessionId, picture, (type, payload) => {
      const r = this.record(vmId);
      switch (type) {
        case 'IceCandidate':
          this.toConsole(sessionId, 'IceCandidate', payload);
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
  }

  async offer(sessionId: string, sdp: string): Promise<void> {
    const answer = await this.browser.answer(sessionId, sdp);
    this.toConsole(sessionId, 'Answer', answer);
  }

  async candidate(sessionId: string, text: string): Promise<void> {
    let init: unknown;
    try {
      init = JSON.parse(text);
    } catch {
      throw new Error('The ICE candidate is not valid JSON.');
    }
    await this.browser.candidate(sessionId, init);
  }

  /** The employee's chat window: records the text and answers it. */
  chat(sessionId: string, vmId: string, text: string): void {
    push(this.record(vmId).chats, text);
    this.later(() => this.toConsole(sessionId, 'ChatMessage', `Received: ${text}`), 50);
  }

  /** Rings the employee; the machine's switch decides whether the call is taken. */
  startCall(sessionId: string, vmId: string): void {
    const r = this.record(vmId);
    const answer = r.callAnswer;
    push(r.calls, { startedUtc: new Date().toISOString(), outcome: answer });
    if (answer === 'ring') return;
    this.later(() => {
      this.toConsole(sessionId, answer === 'accept' ? 'MicCallAccepted' : 'MicCallDeclined');
      if (answer === 'accept') this.toConsole(sessionId, 'MicCallMuteChanged', sessionId, r.employeeMuted);
    }, this.answerDelayMs);
  }

  endCall(vmId: string): void {
    const last = this.record(vmId).calls.at(-1);
    if (last) last.outcome = 'ended';
  }

  sessionsOf(vmId: string): string[] {
    return [...this.sessions].filter(([, v]) => v === vmId).map(([s]) => s);
  }

  async close(sessionId: string): Promise<void> {
    this.sessions.delete(sessionId);
    await this.browser.close(sessionId);
  }

  async shutdown(): Promise<void> {
    for (const t of this.timers) clearTimeout(t);
    this.timers.clear();
    this.sessions.clear();
    await this.browser.shutdown();
  }

  private later(fn: () => void, ms: number): void {
    const t = setTimeout(() => {
      this.timers.delete(t);
      fn();
    }, ms);
    this.timers.add(t);
  }
}

function push<T>(list: T[], item: T): void {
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
