import { describe, expect, it, vi } from 'vitest';
import { ViewingSessionController, type ViewingCalls } from './controller';
import type { StreamTicket } from './types';

const ticket = (id: string): StreamTicket => ({
  viewingSessionId: id,
  token: `token-${id}`,
  iceServers: [],
  audioPermitted: false,
  remoteControlPermitted: false,
  twoWayChat: false,
  microphonePermitted: false,
});

function fakeCalls(answers: (StreamTicket | Error)[]): ViewingCalls & { log: string[] } {
  const log: string[] = [];
  return {
    log,
    requestTicket: vi.fn(async (vmId: string) => {
      log.push(`ticket ${vmId}`);
      const next = answers.shift();
      if (!next || next instanceof Error) throw next ?? new Error('no more tickets');
      return next;
    }),
    stop: vi.fn(async (id: string, reason: string | null) => {
      log.push(`stop ${id} ${reason}`);
      throw new Error('stop failures are ignored');
    }),
    stopOnUnload: vi.fn((id: string, reason: string | null) => void log.push(`unload ${id} ${reason}`)),
    logEvent: vi.fn(async (id: string, type: string) => void log.push(`event ${id} ${type}`)),
  };
}

describe('viewing-session controller', () => {
  it('does nothing without a workstation', async () => {
    const calls = fakeCalls([ticket('s1')]);
    const c = new ViewingSessionController(null, calls);
    await c.requestTicket(null, null);
    expect(c.snapshot.state).toBe('idle');
    expect(calls.log).toEqual([]);
  });

  it('moves requesting → authorized and stops the session once however often stop is called', async () => {
    const calls = fakeCalls([ticket('s1')]);
    const c = new ViewingSessionController('vm1', calls);
    const states: string[] = [];
    c.subscribe(() => states.push(c.snapshot.state));
    await c.requestTicket('d1', 'Low');
    expect(calls.requestTicket).toHaveBeenCalledWith('vm1', 'd1', 'Low');
    expect(c.snapshot).toMatchObject({ state: 'authorized', sessionId: 's1', error: null });
    expect(states[0]).toBe('requesting');
    c.logEvent('FullScreenEntered');
    await c.stop('Explicit');
    await c.stop('Explicit');
    c.stopOnUnload('Closed');
    c.logEvent('FullScreenExited');
    expect(calls.log).toEqual(['ticket vm1', 'event s1 FullScreenEntered', 'stop s1 Explicit']);
  });

  it.each([
    ['the service text', new Error('You may not view this machine.'), 'You may not view this machine.'],
    ['the fallback for an empty message', new Error(''), 'Not authorized to view this VM.'],
  ])('enters denied with %s', async (_name, failure, text) => {
    const c = new ViewingSessionController('vm1', fakeCalls([failure]));
    await c.requestTicket(null, null);
    expect(c.snapshot).toMatchObject({ state: 'denied', error: text, ticket: null, sessionId: null });
  });

  it('stops a replaced session with "Closed" once, and later stops reach the new one', async () => {
    const calls = fakeCalls([ticket('s1'), ticket('s2')]);
    const c = new ViewingSessionController('vm1', calls);
    await c.requestTicket(null, null);
    c.logEvent('DisplayChanged', { displayId: 'd2' });
    await c.requestTicket('d2', 'Balanced');
    c.stopOnUnload(null);
    c.stopOnUnload(null);
    expect(calls.log).toEqual([
      'ticket vm1',
      'event s1 DisplayChanged',
      'stop s1 Closed',
      'ticket vm1',
      'unload s2 null',
    ]);
  });

  it('forgets a session the service ended, so nothing is stopped for it', async () => {
    const calls = fakeCalls([ticket('s1')]);
    const c = new ViewingSessionController('vm1', calls);
    await c.requestTicket(null, null);
    c.forgetSession();
    await c.stop('Closed');
    expect(calls.stop).not.toHaveBeenCalled();
  });

  it('stops a ticket that lands after the window stopped', async () => {
    let release!: (t: StreamTicket) => void;
    const calls = fakeCalls([]);
    calls.requestTicket = vi.fn(() => new Promise<StreamTicket>((ok) => (release = ok)));
    const c = new ViewingSessionController('vm1', calls);
    const pending = c.requestTicket(null, null);
    await c.stop('Closed');
    release(ticket('late'));
    await pending;
    expect(c.snapshot.sessionId).toBeNull();
    expect(calls.log).toEqual(['stop late Closed']);
  });
});
