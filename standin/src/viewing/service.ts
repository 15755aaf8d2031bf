// The viewing-session side of the service: tickets, the session's life, presence, and the relay
// between a console's hub connection and the workstation's (simulated) agent.

import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import type { HubConnection } from '../hub/hub.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, badRequest, forbidden, notFound } from '../http/errors.ts';
import { canViewVm, getVm, issueAgentToken } from '../workstations/store.ts';
import { SimulatedAgents } from '../agent/agents.ts';
import type { AgentPages } from '../agent/browser.ts';
import { FROM_AGENT, TO_AGENT, type SessionStart } from '../agent/contract.ts';
import { LoopbackStun } from '../agent/stun.ts';
import {
  DEFAULT_PRESET,
  appliedQuality,
  isPreset,
  pictureSize,
  type AppliedQuality,
  type QualityPreset,
} from './presets.ts';
import { effectiveSetting } from '../operations/store.ts';
import { eventMetadata } from './event-metadata.ts';
import { ViewingSessions, capabilitiesFor, type Capabilities, type ViewingSession } from './store.ts';

export const LOGGED_EVENT_TYPES = [
  'DisplayChanged',
  'FullScreenEntered',
  'FullScreenExited',
  'ConnectionLost',
  'ConnectionRestored',
] as const;
const STOP_REASONS = ['Explicit', 'Closed', 'TileClosed'];
export const TICKETS_PER_MINUTE = 120;
const TOO_MANY_TICKETS = 'Too many live viewing requests. Please wait a minute and try again.';

export interface ViewingTimings {
  /** A hub connection that joined a session may be gone this long (its reconnect attempts) before the session ends. */
  graceMs: number;
  /** A ticket nobody joins ends after this long. */
  unusedTicketMs: number;
  /** A machine's agent may be gone this long (reconnecting) before its sessions end. */
  agentGraceMs?: number;
}

export const DEFAULT_TIMINGS: ViewingTimings = { graceMs: 60_000, unusedTicketMs: 120_000 };

/** The colour each display of a workstation is drawn in, so switching is visible. */
const DISPLAY_COLOURS = ['#1d4ed8', '#047857', '#7c3aed', '#b45309'];

interface DisplayInfo {
  id: string;
  displayIndex: number;
  friendlyName: string;
  width: number;
  height: number;
}

export interface TicketAnswer extends Capabilities {
  viewingSessionId: string;
  token: string;
  iceServers: { urls: string }[];
  appliedQuality: AppliedQuality;
}

export class ViewingService {
  readonly sessions = new ViewingSessions();
  readonly agents: SimulatedAgents;
  private readonly stun = new LoopbackStun();

  private readonly agentTimers = new Map<string, NodeJS.Timeout>();
  /** When each administrator asked for their recent tickets, for the per-minute cap. */
  private readonly ticketTimes = new Map<string, number[]>();

  constructor(
    private readonly ctx: AppContext,
    serviceUrl: () => string,
    private readonly timings: ViewingTimings = DEFAULT_TIMINGS,
    pages?: AgentPages,
  ) {
    this.agents = new SimulatedAgents(
      {
        serviceUrl,
        enrol: (vmId) => issueAgentToken(ctx.db, vmId),
        facts: (vmId) => {
          const vm = getVm(ctx.db, vmId);
          const displays = parseDisplays(vm?.displays ?? null);
          return {
            vmName: vm?.name ?? vmId,
            displays: (displays.length > 0 ? displays : [{ friendlyName: 'Display 1' } as DisplayInfo]).map(
              (d, i) => ({ name: d.friendlyName, color: DISPLAY_COLOURS[i % DISPLAY_COLOURS.length]! }),
            ),
          };
        },
      },
      pages,
    );
  }

  // ---- The machine's agent on the hub ----

  /** The machine's newest agent connection, if it has one. */
  private agentConnection(vmId: string): HubConnection | undefined {
    return this.ctx.hub
      .connections()
      .filter((c) => c.principal.kind === 'agent' && c.principal.vmId === vmId)
      .at(-1);
  }

  /** The machine's agent connection; without one, its simulated agent is started (or waited for while it reconnects). */
  private async agentOf(vmId: string): Promise<HubConnection> {
    const found = this.agentConnection(vmId);
    if (found) return found;
    await this.agents.ensure(vmId);
    const conn = this.agentConnection(vmId);
    if (!conn) throw new Error("The machine's agent is not connected.");
    return conn;
  }

  private async toAgent(vmId: string, target: string, ...args: unknown[]): Promise<void> {
    const conn = await this.agentOf(vmId);
    await conn.invoke(target, ...args);
  }

  // ---- REST ----

  async ticket(
    admin: AdminRow,
    vmId: string,
    body: Record<string, unknown>,
    address: string,
    /** The caller may act on the machine (remote control, talk, call), not only watch it. */
    mayAct: boolean,
  ): Promise<TicketAnswer> {
    this.countTicket(admin.id);
    const { displayId = null, qualityMode = null } = body;
    if (displayId !== null && typeof displayId !== 'string')
      throw badRequest('displayId must be a text or null.');
    if (qualityMode !== null && !isPreset(qualityMode)) {
      throw badRequest('qualityMode must be one of Thumbnail, Low, Balanced, High, Native, or null.');
    }
    const vm = getVm(this.ctx.db, vmId);
    if (!vm) throw notFound('No such virtual machine.');
    const audit = (
      eventType: string,
      result: 'Success' | 'Denied' | 'Failed',
      metadata: Record<string, unknown> = {},
    ): void => {
      recordAudit(this.ctx.db, {
        eventType,
        actorId: admin.id,
        vmId,
        sourceAddress: address,
        result,
        metadata,
      });
    };
    audit('StreamRequested', 'Success', { displayId, qualityMode });
    const deny = (error: ServiceError): never => {
      audit('StreamDenied', 'Denied', { reason: error.message });
      throw error;
    };
    // A machine the caller may not see answers as a missing one does: no oracle of what exists.
    if (!canViewVm(this.ctx.db, admin, vmId)) deny(notFound('No such virtual machine.'));
    if (vm.status !== 'Online')
      deny(forbidden('This machine is not online, so it cannot be viewed live.', 'vm_not_online'));
    const caps = capabilitiesFor(this.ctx.db, vmId);
    if (!caps.streamingAllowed) {
      deny(
        forbidden("Live viewing is turned off by this machine's monitoring policy.", 'streaming_disabled'),
      );
    }
    const displays = parseDisplays(vm.displays);
    let displayIndex = 0;
    if (displayId !== null) {
      displayIndex = displays.findIndex((d) => d.id === displayId);
      if (displayIndex < 0) throw badRequest('displayId is not a display of this machine.');
    }
    try {
      await this.agentOf(vmId);
    } catch (error) {
      const why = error instanceof Error ? error.message.split('\n')[0] : String(error);
      audit('StreamDenied', 'Failed', { reason: 'agents unavailable' });
      throw new ServiceError(
        503,
        `Live viewing is not available: the simulated agents could not start (${why}).`,
        'agents_unavailable',
      );
    }
    const capabilities: Capabilities = {
      audioPermitted: caps.audioPermitted,
      remoteControlPermitted: mayAct && caps.remoteControlPermitted,
      twoWayChat: caps.twoWayChat,
      microphonePermitted: mayAct && caps.microphonePermitted,
    };
    const quality = this.qualityFor(vmId, qualityMode ?? this.defaultPreset(vmId));
    const { session, token } = this.sessions.create({
      vmId,
      adminId: admin.id,
      capabilities,
      quality,
      displayIndex,
    });
    session.expiry = setTimeout(() => {
      if (session.state === 'ticketed') void this.end(session, 'TicketUnused', false);
    }, this.timings.unusedTicketMs);
    session.expiry.unref();
    this.sessions.prune(3600_000);
    audit('StreamAuthorized', 'Success', {
      viewingSessionId: session.id,
      ...capabilities,
      quality: quality.profile,
    });
    return {
      viewingSessionId: session.id,
      token,
      iceServers: [{ urls: await this.stun.url() }],
      ...capabilities,
      appliedQuality: quality,
    };
  }

  /**
   * Each ticket may start an agent's media and a session; one administrator asks for at most
   * TICKETS_PER_MINUTE a minute (a full live grid with its reconnects stays well below).
   */
  private countTicket(adminId: string): void {
    const now = Date.now();
    const recent = (this.ticketTimes.get(adminId) ?? []).filter((t) => now - t < 60_000);
    if (recent.length >= TICKETS_PER_MINUTE) {
      this.ticketTimes.set(adminId, recent);
      throw new ServiceError(429, TOO_MANY_TICKETS, 'too_many_tickets');
    }
    recent.push(now);
    this.ticketTimes.set(adminId, recent);
  }

  /** The machine's operational default when the console leaves the quality to the service. */
  private defaultPreset(vmId: string): QualityPreset {
    const chosen = effectiveSetting(this.ctx.db, vmId, 'Streaming.DefaultQuality');
    return isPreset(chosen) ? chosen : DEFAULT_PRESET;
  }

  /** A preset's picture, its frame rate held to the machine's operational maximum. */
  private qualityFor(vmId: string, preset: QualityPreset): AppliedQuality {
    const quality = appliedQuality(preset);
    const cap = Number(effectiveSetting(this.ctx.db, vmId, 'Streaming.MaxFrameRate'));
    if (Number.isInteger(cap) && cap > 0) quality.targetFps = Math.min(quality.targetFps, cap);
    return quality;
  }

  /** The session of this administrator (others' sessions read as absent). */
  owned(admin: AdminRow, sessionId: string): ViewingSession {
    const s = this.sessions.get(sessionId);
    if (!s || s.adminId !== admin.id) throw notFound('No such viewing session.');
    return s;
  }

  async changeQuality(
    admin: AdminRow,
    sessionId: string,
    body: Record<string, unknown>,
  ): Promise<AppliedQuality> {
    const s = this.owned(admin, sessionId);
    if (!isPreset(body.qualityMode))
      throw badRequest('qualityMode must be one of Thumbnail, Low, Balanced, High, Native.');
    if (s.state === 'ended') throw new ServiceError(409, 'The viewing session has ended.', 'session_ended');
    const before = s.quality.profile;
    s.quality = this.qualityFor(s.vmId, body.qualityMode);
    if (s.state === 'live') {
      const size = this.pictureFor(s);
      await this.toAgent(s.vmId, TO_AGENT.quality, s.id, { ...size, fps: s.quality.targetFps }).catch(
        () => undefined,
      );
    }
    recordAudit(this.ctx.db, {
      eventType: 'QualityChanged',
      actorId: admin.id,
      vmId: s.vmId,
      metadata: { viewingSessionId: s.id, from: before, to: s.quality.profile },
    });
    return s.quality;
  }

  logEvent(admin: AdminRow, sessionId: string, body: Record<string, unknown>): void {
    const s = this.owned(admin, sessionId);
    const type = body.eventType;
    if (typeof type !== 'string' || !(LOGGED_EVENT_TYPES as readonly string[]).includes(type)) {
      throw badRequest(`eventType must be one of ${LOGGED_EVENT_TYPES.join(', ')}.`);
    }
    const metadata = eventMetadata(body.metadata);
    recordAudit(this.ctx.db, {
      eventType: type,
      actorId: admin.id,
      vmId: s.vmId,
      // The service's own fields last, so the console's metadata cannot stand in for them.
      metadata: { ...metadata, viewingSessionId: s.id },
    });
  }

  /** Idempotent: a session already ended answers as a success and changes nothing. */
  async stop(admin: AdminRow, sessionId: string, body: Record<string, unknown>): Promise<void> {
    const s = this.owned(admin, sessionId);
    const reason = body.reason ?? null;
    if (reason !== null && (typeof reason !== 'string' || !STOP_REASONS.includes(reason))) {
      throw badRequest('reason must be Explicit, Closed, TileClosed or null.');
    }
    if (s.state === 'ended') return;
    await this.end(s, reason ?? 'Unspecified', false);
  }

  presence(admin: AdminRow, vmId: string): { notificationState: string; activeViewerCount: number } {
    if (!getVm(this.ctx.db, vmId) || !canViewVm(this.ctx.db, admin, vmId))
      throw notFound('No such virtual machine.');
    const viewers = new Set(this.sessions.liveOn(vmId).map((s) => s.adminId));
    return {
      notificationState: viewers.size > 0 ? 'LiveMonitoringActive' : 'MonitoringActive',
      activeViewerCount: viewers.size,
    };
  }

  // ---- Hub ----

  async join(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.sessions.get(args[0]);
    if (!s || s.adminId !== adminOf(conn) || s.state === 'ended') throw new Error('No such viewing session.');
    if (!this.sessions.redeem(s, args[1])) throw new Error('The viewing token is not valid.');
    if (s.expiry) clearTimeout(s.expiry);
    s.expiry = null;
    s.connectionId = conn.connectionId;
    conn.purpose = 'viewing';
    s.state = 'live';
    const start: SessionStart = {
      ...this.pictureFor(s),
      fps: s.quality.targetFps,
      displayIndex: s.displayIndex,
      audio: s.capabilities.audioPermitted,
      remoteControl: s.capabilities.remoteControlPermitted,
    };
    try {
      await this.toAgent(s.vmId, TO_AGENT.start, s.id, start);
    } catch (error) {
      await this.end(s, 'AgentFailed', false);
      throw new Error(
        `The agent could not take the session: ${error instanceof Error ? error.message : String(error)}`,
      );
    }
    recordAudit(this.ctx.db, {
      eventType: 'StreamStarted',
      actorId: s.adminId,
      vmId: s.vmId,
      metadata: { viewingSessionId: s.id },
    });
  }

  rejoin(conn: HubConnection, args: unknown[]): void {
    const s = this.sessions.get(args[0]);
    if (!s || s.adminId !== adminOf(conn) || s.state !== 'live') throw new Error('No such viewing session.');
    if (s.expiry) clearTimeout(s.expiry);
    s.expiry = null;
    s.connectionId = conn.connectionId;
    conn.purpose = 'viewing';
  }

  /** The session that this connection joined; relay methods use nothing else. */
  private joined(conn: HubConnection, id: unknown): ViewingSession {
    const s = this.sessions.get(id);
    if (!s || s.state !== 'live' || s.connectionId !== conn.connectionId) {
      throw new Error('This connection has not joined that viewing session.');
    }
    return s;
  }

  async offer(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    if (typeof args[1] !== 'string' || args[1] === '') throw new Error('The offer is empty.');
    await this.toAgent(s.vmId, TO_AGENT.offer, s.id, args[1]);
  }

  async candidate(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    if (typeof args[1] !== 'string') throw new Error('The ICE candidate must be a text.');
    await this.toAgent(s.vmId, TO_AGENT.candidate, s.id, args[1]);
  }

  async chat(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    if (!s.capabilities.twoWayChat)
      throw new Error('chat_not_permitted: chat is not permitted for this session.');
    if (typeof args[1] !== 'string' || args[1].trim() === '') throw new Error('The message is empty.');
    if (args[1].length > 4000) throw new Error('The message is too long.');
    await this.toAgent(s.vmId, TO_AGENT.chat, s.id, args[1]);
  }

  async startCall(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    if (!s.capabilities.microphonePermitted) {
      throw new Error('microphone_not_permitted: a microphone call is not permitted for this session.');
    }
    await this.toAgent(s.vmId, TO_AGENT.ring, s.id);
  }

  async endCall(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    await this.toAgent(s.vmId, TO_AGENT.hangUp, s.id);
  }

  // ---- Hub: what an agent sends, for the sessions of its own machine only ----

  /** The live session that this agent connection may speak for. */
  private agentSession(conn: HubConnection, id: unknown): ViewingSession {
    const s = this.sessions.get(id);
    const vmId = conn.principal.kind === 'agent' ? conn.principal.vmId : null;
    if (!s || s.state !== 'live' || s.vmId !== vmId) {
      throw new Error("This viewing session is not on the agent's machine.");
    }
    return s;
  }

  fromAgent(conn: HubConnection, method: string, args: unknown[]): void | Promise<void> {
    const s = this.agentSession(conn, args[0]);
    const text = (what: string): string => {
      if (typeof args[1] !== 'string' || args[1] === '') throw new Error(`The ${what} is empty.`);
      return args[1];
    };
    const needsCall = (): void => {
      if (!s.capabilities.microphonePermitted) {
        throw new Error('microphone_not_permitted: a microphone call is not permitted for this session.');
      }
    };
    switch (method) {
      case FROM_AGENT.answer:
        return this.toConsole(s.id, 'Answer', [text('answer')]);
      case FROM_AGENT.candidate:
        return this.toConsole(s.id, 'IceCandidate', [text('ICE candidate')]);
      case FROM_AGENT.chat: {
        if (!s.capabilities.twoWayChat)
          throw new Error('chat_not_permitted: chat is not permitted for this session.');
        const message = text('message');
        if (message.length > 4000) throw new Error('The message is too long.');
        return this.toConsole(s.id, 'ChatMessage', [message]);
      }
      case FROM_AGENT.callAccepted:
        needsCall();
        return this.toConsole(s.id, 'MicCallAccepted', []);
      case FROM_AGENT.callDeclined:
        needsCall();
        return this.toConsole(s.id, 'MicCallDeclined', []);
      case FROM_AGENT.callEnded:
        needsCall();
        return this.toConsole(s.id, 'MicCallEnded', []);
      case FROM_AGENT.muteChanged:
        needsCall();
        if (typeof args[1] !== 'boolean') throw new Error('muted must be true or false.');
        return this.toConsole(s.id, 'MicCallMuteChanged', [s.id, args[1]]);
      case FROM_AGENT.end:
        return this.end(s, 'EndedByAgent', true);
      default:
        throw new Error(`Unknown agent method '${method}'.`);
    }
  }

  /**
   * A connection went away. A console's sessions wait out its reconnect window, then end; an agent's
   * sessions end when no agent of that machine is back within its window.
   */
  disconnected(conn: HubConnection): void {
    if (conn.principal.kind === 'agent') {
      const vmId = conn.principal.vmId;
      clearTimeout(this.agentTimers.get(vmId));
      const t = setTimeout(() => {
        this.agentTimers.delete(vmId);
        if (this.agentConnection(vmId)) return;
        for (const s of this.sessions.liveOn(vmId)) void this.end(s, 'AgentGone', true);
      }, this.timings.agentGraceMs ?? this.timings.graceMs);
      t.unref();
      this.agentTimers.set(vmId, t);
      return;
    }
    for (const s of this.sessions.byConnection(conn.connectionId)) {
      if (s.expiry) clearTimeout(s.expiry);
      s.expiry = setTimeout(() => {
        if (s.connectionId === conn.connectionId && s.state !== 'ended')
          void this.end(s, 'ConnectionGone', false);
      }, this.timings.graceMs);
      s.expiry.unref();
    }
  }

  // ---- Ending ----

  /** Ends a session once; `notify` tells the console with `SessionEnded`. */
  async end(s: ViewingSession, reason: string, notify: boolean): Promise<void> {
    if (s.state === 'ended') return;
    const wasLive = s.state === 'live';
    s.state = 'ended';
    s.endedReason = reason;
    if (s.expiry) clearTimeout(s.expiry);
    s.expiry = null;
    if (notify) this.toConsole(s.id, 'SessionEnded', []);
    recordAudit(this.ctx.db, {
      eventType: 'StreamStopped',
      actorId: s.adminId,
      vmId: s.vmId,
      metadata: { viewingSessionId: s.id, reason, wasLive },
    });
    // The agent closes its media; one that is away has nothing to close for this service.
    if (wasLive)
      await this.agentConnection(s.vmId)
        ?.invoke(TO_AGENT.close, s.id, reason)
        .catch(() => undefined);
  }

  /** Ends every live session on a machine from the agent's side (the employee, or a test). */
  async endOnMachine(vmId: string): Promise<number> {
    const live = this.sessions.all().filter((s) => s.vmId === vmId && s.state !== 'ended');
    for (const s of live) await this.end(s, 'EndedByAgent', true);
    return live.length;
  }

  liveSessionIds(vmId: string): string[] {
    return this.sessions.liveOn(vmId).map((s) => s.id);
  }

  /** Sends an agent's message to the connection that holds the session. */
  toConsole(sessionId: string, event: string, args: unknown[]): void {
    const s = this.sessions.get(sessionId);
    if (!s?.connectionId) return;
    const conn = this.ctx.hub.connections().find((c) => c.connectionId === s.connectionId);
    conn?.send(event, ...args);
  }

  async reset(): Promise<void> {
    this.sessions.clear();
    await this.agents.reset();
  }

  async shutdown(): Promise<void> {
    for (const t of this.agentTimers.values()) clearTimeout(t);
    this.agentTimers.clear();
    this.sessions.clear();
    this.stun.close();
    await this.agents.shutdown();
  }

  private pictureFor(s: ViewingSession): { width: number; height: number } {
    const vm = getVm(this.ctx.db, s.vmId);
    const d = parseDisplays(vm?.displays ?? null)[s.displayIndex];
    const source =
      d && d.width > 0 && d.height > 0 ? { width: d.width, height: d.height } : { width: 1920, height: 1080 };
    return pictureSize(s.quality, source);
  }
}

/** The administrator a console connection speaks for (agents' connections never reach these methods). */
function adminOf(conn: HubConnection): string | null {
  return conn.principal.kind === 'admin' ? conn.principal.adminId : null;
}

function parseDisplays(text: string | null): DisplayInfo[] {
  if (!text) return [];
  try {
    const list = JSON.parse(text) as unknown;
    return Array.isArray(list) ? (list as DisplayInfo[]) : [];
  } catch {
    return [];
  }
}
