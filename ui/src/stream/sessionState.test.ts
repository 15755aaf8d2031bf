import { describe, expect, it } from 'vitest';
import { INITIAL_SESSION, sessionReducer, type SessionAction, type SessionState } from './sessionState';

describe('session state', () => {
  it.each<[string, Partial<SessionState>, SessionAction, Partial<SessionState>]>([
    [
      'a connected stream that is lost has failed',
      { media: 'connected' },
      { type: 'lost' },
      { media: 'failed' },
    ],
    // A connection that never came up stays "connecting": the toolbar's reconnect starts over.
    [
      'lost before it ever connected changes nothing',
      { media: 'connecting' },
      { type: 'lost' },
      { media: 'connecting' },
    ],
    ['the ring goes out', { call: 'idle' }, { type: 'ringing' }, { call: 'ringing' }],
    [
      'an answer that overtook the ring stays',
      { call: 'connected' },
      { type: 'ringing' },
      { call: 'connected' },
    ],
  ])('%s', (_name, from, action, expected) => {
    expect(sessionReducer({ ...INITIAL_SESSION, ...from }, action)).toMatchObject(expected);
  });

  it('a reset forgets everything the session carried', () => {
    const busy: SessionState = {
      ...INITIAL_SESSION,
      media: 'connected',
      talking: true,
      call: 'connected',
      employeeMuted: true,
      callStatus: 'x',
      chatError: 'y',
      messages: [{ id: '1', from: 'employee', text: 'hi', ts: 1 }],
    };
    expect(sessionReducer(busy, { type: 'reset' })).toEqual(INITIAL_SESSION);
  });
});
