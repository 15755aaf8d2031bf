// The viewing-session controller: one per stream window. It holds the current ticket and makes sure
// every session id is stopped at most once, and that stops and events go to the session current then.

import { logViewingEvent, requestStreamTicket, stopViewingSession, stopViewingSessionOnUnload } from './api';
import type { QualityPreset, SessionEventType, StopReason, StreamTicket } from './types';

export type TicketState = 'idle' | 'requesting' | 'authorized' | 'denied';

export interface ViewingControllerState {
  state: TicketState;
  ticket: StreamTicket | null;
  error: string | null;
  sessionId: string | null;
}

export interface ViewingCalls {
  requestTicket: typeof requestStreamTicket;
  stop: typeof stopViewingSession;
  stopOnUnload: typeof stopViewingSessionOnUnload;
  logEvent: typeof logViewingEvent;
}

const DEFAULT_CALLS: ViewingCalls = {
  requestTicket: requestStreamTicket,
  stop: stopViewingSession,
  stopOnUnload: stopViewingSessionOnUnload,
  logEvent: logViewingEvent,
};

export const DENIED_FALLBACK = 'Not authorized to view this VM.';

export class ViewingSessionController {
  private current: ViewingControllerState = { state: 'idle', ticket: null, error: null, sessionId: null };
  private readonly listeners = new Set<() => void>();
  /** Counts requests, so an answer to a replaced request is dropped. */
  private generation = 0;

  constructor(
    private readonly vmId: string | null,
    private readonly calls: ViewingCalls = DEFAULT_CALLS,
  ) {}

  get snapshot(): ViewingControllerState {
    return this.current;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(next: Partial<ViewingControllerState>): void {
    this.current = { ...this.current, ...next };
    for (const listener of this.listeners) listener();
  }

  /**
   * Asks for a new ticket. A session that the new one replaces is stopped ("Closed") first: nobody
   * watches it any more, and the service would otherwise count its viewer and keep the employee's
   * live indicator on.
   */
  async requestTicket(displayId: string | null, quality: QualityPreset | null): Promise<void> {
    if (!this.vmId) return;
    const generation = ++this.generation;
    const replaced = this.current.sessionId;
    this.set({ state: 'requesting', error: null, sessionId: null });
    if (replaced) this.calls.stop(replaced, 'Closed').catch(() => undefined);
    try {
      const ticket = await this.calls.requestTicket(this.vmId, displayId, quality);
      if (generation !== this.generation) {
        // Replaced while it was on its way: this session has no watcher either.
        this.calls.stop(ticket.viewingSessionId, 'Closed').catch(() => undefined);
        return;
      }
      this.set({ state: 'authorized', ticket, sessionId: ticket.viewingSessionId });
    } catch (error) {
      if (generation !== this.generation) return;
      this.set({
        state: 'denied',
        ticket: null,
        error: error instanceof Error && error.message ? error.message : DENIED_FALLBACK,
      });
    }
  }

  /** Stops the current session; a failure is ignored. */
  async stop(reason: StopReason | null): Promise<void> {
    this.generation += 1; // a ticket still on its way is stopped when it lands
    const id = this.takeSession();
    if (id) await this.calls.stop(id, reason).catch(() => undefined);
  }

  stopOnUnload(reason: StopReason | null): void {
    this.generation += 1;
    const id = this.takeSession();
    if (id) this.calls.stopOnUnload(id, reason);
  }

  /** The service ended the session itself: nothing is to be stopped for it. */
  forgetSession(): void {
    this.takeSession();
  }

  logEvent(eventType: SessionEventType, metadata: Record<string, unknown> | null = null): void {
    const id = this.current.sessionId;
    if (id) void this.calls.logEvent(id, eventType, metadata);
  }

  private takeSession(): string | null {
    const id = this.current.sessionId;
    if (id) this.set({ sessionId: null });
    return id;
  }
}
