// Viewing sessions (in memory: they live no longer than the service process and its agents) and the
// capability rules that read the policy and consent tables.

import { createHash, randomBytes, randomUUID, timingSafeEqual } from 'node:crypto';
import type { Db } from '../db/database.ts';
import type { AppliedQuality } from './presets.ts';
import { effectiveToggles } from '../policies/store.ts';

export interface Capabilities {
  audioPermitted: boolean;
  remoteControlPermitted: boolean;
  twoWayChat: boolean;
  microphonePermitted: boolean;
}

interface ConsentRow {
  audio: string | null;
  remote: string | null;
  microphone: string | null;
}

/** The consents of the machine's active employee account; none without one. */
function consents(db: Db, vmId: string): ConsentRow {
  const row = db
    .prepare(
      `SELECT audio_consent_granted_utc AS audio, remote_control_consent_granted_utc AS remote,
              microphone_consent_granted_utc AS microphone
       FROM employee_accounts WHERE virtual_machine_id = ? AND status = 'Active' ORDER BY created_utc LIMIT 1`,
    )
    .get(vmId) as ConsentRow | undefined;
  return row ?? { audio: null, remote: null, microphone: null };
}

/** Audio, control and the microphone need the policy and the employee's consent; chat needs the policy. */
export function capabilitiesFor(db: Db, vmId: string): Capabilities & { streamingAllowed: boolean } {
  // The policy in force: the machine's own, else the global one, else the built-in defaults.
  const p = effectiveToggles(db, vmId);
  const c = consents(db, vmId);
  return {
    streamingAllowed: p.screenStreaming,
    audioPermitted: p.audio && c.audio !== null,
    remoteControlPermitted: p.remoteControl && c.remote !== null,
    twoWayChat: p.twoWayChat,
    microphonePermitted: p.microphone && c.microphone !== null,
  };
}

export type SessionState = 'ticketed' | 'live' | 'ended';

export interface ViewingSession {
  id: string;
  vmId: string;
  adminId: string;
  state: SessionState;
  capabilities: Capabilities;
  quality: AppliedQuality;
  displayIndex: number;
  /** SHA-256 of the viewing token; the token itself is never kept. */
  tokenHash: string;
  tokenUsed: boolean;
  /** The hub connection that joined (or last rejoined) the session. */
  connectionId: string | null;
  createdMs: number;
  endedReason: string | null;
  /** Runs out when the joining connection is gone too long, or the ticket is never used. */
  expiry: NodeJS.Timeout | null;
}

const hash = (token: string): string => createHash('sha256').update(token).digest('hex');

export class ViewingSessions {
  private readonly sessions = new Map<string, ViewingSession>();

  create(input: Pick<ViewingSession, 'vmId' | 'adminId' | 'capabilities' | 'quality' | 'displayIndex'>): {
    session: ViewingSession;
    token: string;
  } {
    const token = randomBytes(32).toString('base64url');
    const session: ViewingSession = {
      ...input,
      id: randomUUID(),
      state: 'ticketed',
      tokenHash: hash(token),
      tokenUsed: false,
      connectionId: null,
      createdMs: Date.now(),
      endedReason: null,
      expiry: null,
    };
    this.sessions.set(session.id, session);
    return { session, token };
  }

  get(id: unknown): ViewingSession | undefined {
    return typeof id === 'string' ? this.sessions.get(id) : undefined;
  }

  /** Checks the token once: a wrong token fails, and so does any second use. */
  redeem(session: ViewingSession, token: unknown): boolean {
    if (session.tokenUsed || typeof token !== 'string') return false;
    const a = Buffer.from(hash(token));
    const b = Buffer.from(session.tokenHash);
    if (!timingSafeEqual(a, b)) return false;
    session.tokenUsed = true;
    return true;
  }

  byConnection(connectionId: string): ViewingSession[] {
    return [...this.sessions.values()].filter((s) => s.connectionId === connectionId && s.state !== 'ended');
  }

  liveOn(vmId: string): ViewingSession[] {
    return [...this.sessions.values()].filter((s) => s.vmId === vmId && s.state === 'live');
  }

  all(): ViewingSession[] {
    return [...this.sessions.values()];
  }

  /** Ended sessions are kept a while so a late stop still answers 204; then they are forgotten. */
  prune(olderThanMs: number): void {
    const limit = Date.now() - olderThanMs;
    for (const [id, s] of this.sessions)
      if (s.state === 'ended' && s.createdMs < limit) this.sessions.delete(id);
  }

  clear(): void {
    for (const s of this.sessions.values()) if (s.expiry) clearTimeout(s.expiry);
    this.sessions.clear();
  }
}
