// The viewing-session side of the service: tickets, the session's life, presence, and the relay
// between a console's hub connection and the workstation's (simulated) agent.

import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import type { HubConnection } from '../hub/hub.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, badRequest, forbidden, notFound } from '../http/errors.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import { tabLevel } from '../admin/store.ts';
import { SimulatedAgents } from '../agent/agents.ts';
import type { AgentPages } from '../agent/browser.ts';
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
import { ViewingSessions, capabilitiesFor, type Capabilities, type ViewingSession } from './store.ts';

export const LOGGED_EVENT_TYPES = [
  'DisplayChanged',
  'FullScreenEntered',
  'FullScreenExited',
  'ConnectionLost',
  'ConnectionRestored',
] as const;
const STOP_REASONS = ['Explicit', 'Closed', 'TileClosed'];

export interface ViewingTimings {
  /** A hub connection that joined a session may be gone this long (its reconnect attempts) before the session ends. */
  graceMs: number;
  /** A ticket nobody joins ends after this long. */
  unusedTicketMs: number;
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

  constructor(
    private readonly ctx: AppContext,
    private readonly timings: ViewingTimings = DEFAULT_TIMINGS,
    pages?: AgentPages,
  ) {
    this.agents = new SimulatedAgents(
      (sessionId, event, ...args) => this.toConsole(sessionId, event, args),
      pages,
    );
  }

  // ---- REST ----

  async ticket(
    admin: AdminRow,
    vmId: string,
    body: Record<string, unknown>,
    address: string,
  ): Promise<TicketAnswer> {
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
    if (!canViewVm(this.ctx.db, admin, vmId))
      deny(forbidden('You do not have permission to view this machine.'));
    if (tabLevel(this.ctx.db, admin, 'LiveMonitoring') === 'None')
      deny(forbidden('You do not have access to live monitoring.'));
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
      await this.agents.ready();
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
      remoteControlPermitted: caps.remoteControlPermitted,
      twoWayChat: caps.twoWayChat,
      microphonePermitted: caps.microphonePermitted,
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
    if (this.agents.browser.has(s.id)) {
      const size = this.pictureFor(s);
      await this.agents.browser
        .quality(s.id, size.width, size.height, s.quality.targetFps)
        .catch(() => undefined);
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
    const metadata = body.metadata ?? null;
    if (metadata !== null && (typeof metadata !== 'object' || Array.isArray(metadata))) {
      throw badRequest('metadata must be an object or null.');
    }
    recordAudit(this.ctx.db, {
      eventType: type,
      actorId: admin.id,
      vmId: s.vmId,
      metadata: { viewingSessionId: s.id, ...(metadata as Record<string, unknown> | null) },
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
    if (!getVm(this.ctx.db, vmId)) throw notFound('No such virtual machine.');
    if (!canViewVm(this.ctx.db, admin, vmId)) throw forbidden('You do not have access to this machine.');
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
    s.state = 'live';
    const vm = getVm(this.ctx.db, s.vmId)!;
    const displays = parseDisplays(vm.displays);
    const size = this.pictureFor(s);
    try {
      await this.agents.open(s.id, s.vmId, {
        vmName: vm.name,
        displays: (displays.length > 0 ? displays : [{ friendlyName: 'Display 1' } as DisplayInfo]).map(
          (d, i) => ({
            name: d.friendlyName,
            color: DISPLAY_COLOURS[i % DISPLAY_COLOURS.length]!,
          }),
        ),
        displayIndex: s.displayIndex,
        width: size.width,
        height: size.height,
        fps: s.quality.targetFps,
        audio: s.capabilities.audioPermitted,
      });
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
    await this.agents.offer(s.id, args[1]);
  }

  async candidate(conn: HubConnection, args: unknown[]): Promise<void> {
    const s = this.joined(conn, args[0]);
    if (typeof args[1] !== 'string') throw new Error('The ICE candidate must be a text.');
    await this.agents.candidate(s.id, args[1]);
  }

  chat(conn: HubConnection, args: unknown[]): void {
    const s = this.joined(conn, args[0]);
    if (!s.capabilities.twoWayChat)
      throw new Error('chat_not_permitted: chat is not permitted for this session.');
    if (typeof args[1] !== 'string' || args[1].trim() === '') throw new Error('The message is empty.');
    if (args[1].length > 4000) throw new Error('The message is too long.');
    this.agents.chat(s.id, s.vmId, args[1]);
  }

  startCall(conn: HubConnection, args: unknown[]): void {
    const s = this.joined(conn, args[0]);
    if (!s.capabilities.microphonePermitted) {
      throw new Error('microphone_not_permitted: a microphone call is not permitted for this session.');
    }
    this.agents.startCall(s.id, s.vmId);
  }

  endCall(conn: HubConnection, args: unknown[]): void {
    const s = this.joined(conn, args[0]);
    this.agents.endCall(s.vmId);
  }

  /** A console connection went away: its sessions wait out the reconnect window, then end. */
  disconnected(conn: HubConnection): void {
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
    await this.agents.close(s.id);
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
    for (const s of this.sessions.all()) await this.agents.close(s.id);
    this.sessions.clear();
    this.agents.clearRecords();
  }

  async shutdown(): Promise<void> {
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
