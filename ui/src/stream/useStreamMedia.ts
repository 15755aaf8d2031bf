// The media of the current ticket: set up when a ticket is authorised, torn down when it changes, the
// ticket state leaves "authorized" or the window goes away.

import { useCallback, useEffect, useReducer, useRef, useState } from 'react';
import type { Dispatch, RefObject } from 'react';
import { openViewingMedia, type ViewingCallbacks, type ViewingMedia } from '../realtime/viewing/setup';
import type { StreamTicket } from '../realtime/viewing/types';
import { INITIAL_SESSION, sessionReducer, type SessionAction, type SessionState } from './sessionState';
import { chatMessageId } from './texts';

export interface StreamMediaEvents {
  /** The picture is playing. */
  onConnected(): void;
  /** The service ended the session. */
  onSessionEnded(): void;
}

export interface StreamMedia {
  session: SessionState;
  dispatch: Dispatch<SessionAction>;
  media: ViewingMedia | null;
  /** "Click to unmute": plays with sound; answers whether it worked. */
  unmute(): Promise<boolean>;
}

function tearDown(media: ViewingMedia): void {
  media.peer.close();
  void media.signalling.stop();
  media.talk?.stop();
}

export function useStreamMedia(
  ticket: StreamTicket | null,
  authorized: boolean,
  videoRef: RefObject<HTMLVideoElement | null>,
  events: StreamMediaEvents,
): StreamMedia {
  const [session, dispatch] = useReducer(sessionReducer, INITIAL_SESSION);
  const [media, setMedia] = useState<ViewingMedia | null>(null);
  const eventsRef = useRef(events);
  useEffect(() => {
    eventsRef.current = events;
  });

  useEffect(() => {
    if (!authorized || !ticket) return undefined;
    let cancelled = false;
    let current: ViewingMedia | null = null;
    let shownOn: HTMLVideoElement | null = null;
    const patch = (p: Partial<SessionState>): void => {
      if (!cancelled) dispatch({ type: 'patch', patch: p });
    };
    patch({ media: 'connecting' });

    const attach = async (stream: MediaStream): Promise<void> => {
      const video = videoRef.current;
      if (!video) return;
      shownOn = video;
      video.srcObject = stream;
      video.muted = !ticket.audioPermitted;
      let blocked = false;
      try {
        await video.play();
      } catch {
        if (!ticket.audioPermitted) return;
        // Autoplay with sound refused: play muted and offer "Click to unmute".
        video.muted = true;
        blocked = true;
        try {
          await video.play();
        } catch {
          return;
        }
      }
      if (cancelled) return;
      patch({ audioBlocked: blocked, media: 'connected' });
      eventsRef.current.onConnected();
    };

    const callbacks: ViewingCallbacks = {
      onStream: (stream) => {
        if (!cancelled) void attach(stream);
      },
      onConnectionLost: () => {
        if (!cancelled) dispatch({ type: 'lost' });
      },
      onSessionEnded: () => {
        if (cancelled) return;
        eventsRef.current.onSessionEnded();
        patch({ media: 'idle' });
      },
      onReconnected: () => undefined,
      onReconnectFailed: () => patch({ media: 'failed' }),
      onChatMessage: (text) => {
        if (!cancelled) {
          dispatch({
            type: 'message',
            message: { id: chatMessageId(), from: 'employee', text, ts: Date.now() },
          });
        }
      },
      onCallAccepted: () => patch({ call: 'connected', callStatus: null }),
      onCallDeclined: () => patch({ call: 'idle', employeeMuted: false, callStatus: 'Call declined.' }),
      onCallEnded: () => patch({ call: 'idle', employeeMuted: false, callStatus: 'Call ended.' }),
      onEmployeeMuteChanged: (muted) => patch({ employeeMuted: muted }),
    };

    openViewingMedia(ticket, callbacks, () => cancelled, { enableTalk: ticket.audioPermitted }).then(
      (opened) => {
        if (!opened) return;
        if (cancelled) {
          tearDown(opened);
          return;
        }
        current = opened;
        setMedia(opened);
        const channel = opened.input;
        if (channel) {
          const follow = (): void => patch({ channelOpen: channel.readyState === 'open' });
          channel.addEventListener('open', follow);
          channel.addEventListener('close', follow);
          channel.addEventListener('error', () => patch({ channelOpen: false }));
          follow();
        }
        patch({ talkAvailable: opened.talk !== null });
      },
      () => patch({ media: 'failed' }),
    );

    return () => {
      cancelled = true;
      if (current) tearDown(current);
      setMedia(null);
      dispatch({ type: 'reset' });
      if (shownOn) shownOn.srcObject = null;
    };
  }, [ticket, authorized, videoRef]);

  const unmute = useCallback(async (): Promise<boolean> => {
    const video = videoRef.current;
    if (!video) return false;
    video.muted = false;
    try {
      await video.play();
      dispatch({ type: 'patch', patch: { audioBlocked: false } });
      return true;
    } catch {
      video.muted = true;
      void video.play().catch(() => undefined);
      return false;
    }
  }, [videoRef]);

  return { session, dispatch, media, unmute };
}
