// What one viewing session carries in the stream window: media, chat, call and talk. It starts over
// (back to these values) whenever the session is torn down.

import type { ChatMessage } from './texts';

export type MediaState = 'idle' | 'connecting' | 'connected' | 'failed';
export type CallState = 'idle' | 'ringing' | 'connected';

export interface SessionState {
  media: MediaState;
  channelOpen: boolean;
  audioBlocked: boolean;
  talkAvailable: boolean;
  talking: boolean;
  openingMic: boolean;
  micError: string | null;
  messages: ChatMessage[];
  chatError: string | null;
  call: CallState;
  employeeMuted: boolean;
  callStatus: string | null;
}

export const INITIAL_SESSION: SessionState = {
  media: 'idle',
  channelOpen: false,
  audioBlocked: false,
  talkAvailable: false,
  talking: false,
  openingMic: false,
  micError: null,
  messages: [],
  chatError: null,
  call: 'idle',
  employeeMuted: false,
  callStatus: null,
};

export type SessionAction =
  | { type: 'patch'; patch: Partial<SessionState> }
  | { type: 'reset' }
  /** The peer connection failed or closed: only a connected stream counts as lost. */
  | { type: 'lost' }
  | { type: 'message'; message: ChatMessage }
  /** The ring went out; an answer that overtook it stays. */
  | { type: 'ringing' };

export function sessionReducer(state: SessionState, action: SessionAction): SessionState {
  switch (action.type) {
    case 'patch':
      return { ...state, ...action.patch };
    case 'reset':
      return INITIAL_SESSION;
    case 'lost':
      return state.media === 'connected' ? { ...state, media: 'failed' } : state;
    case 'message':
      return { ...state, messages: [...state.messages, action.message] };
    case 'ringing':
      return state.call === 'idle' ? { ...state, call: 'ringing' } : state;
    default:
      return state;
  }
}
