// A live tile's viewing session: opened while the tile is active (viewing started on a connected
// machine), ended as soon as it is not. Each tile has its own ticket, hub connection and peer
// connection, and stops its session with "TileClosed": normally when it ends, and with the
// unload-safe send when the window is being hidden or closed (a normal request would be cancelled).

import { useEffect, useRef, useState } from 'react';
import type { RefObject } from 'react';
import { requestStreamTicket, stopViewingSession, stopViewingSessionOnUnload } from '../realtime/viewing/api';
import { openViewingMedia, type ViewingCallbacks, type ViewingMedia } from '../realtime/viewing/setup';
import type { AppliedQuality } from '../realtime/viewing/types';

export type TileMedia = 'idle' | 'connecting' | 'connected' | 'failed';

export interface TileSession {
  media: TileMedia;
  applied: AppliedQuality | null;
  peer: RTCPeerConnection | null;
}

export function useTileSession(
  vmId: string,
  active: boolean,
  videoRef: RefObject<HTMLVideoElement | null>,
  onSessionEnded: () => void,
): TileSession {
  const [media, setMedia] = useState<TileMedia>('idle');
  const [applied, setApplied] = useState<AppliedQuality | null>(null);
  const [peer, setPeer] = useState<RTCPeerConnection | null>(null);
  const endedRef = useRef(onSessionEnded);
  useEffect(() => {
    endedRef.current = onSessionEnded;
  });

  useEffect(() => {
    if (!active) return undefined;
    let cancelled = false;
    let sessionId: string | null = null;
    let opened: ViewingMedia | null = null;
    let shownOn: HTMLVideoElement | null = null;
    setMedia('connecting');

    const onPageHide = (): void => {
      const id = sessionId;
      sessionId = null;
      if (id) stopViewingSessionOnUnload(id, 'TileClosed');
    };
    window.addEventListener('pagehide', onPageHide);

    const callbacks: ViewingCallbacks = {
      onStream: (stream) => {
        const video = videoRef.current;
        if (cancelled || !video) return;
        shownOn = video;
        video.muted = true;
        video.autoplay = true;
        video.playsInline = true;
        video.srcObject = stream;
        void video.play().catch(() => undefined);
        setMedia('connected');
      },
      onConnectionLost: () => {
        if (!cancelled) setMedia((m) => (m === 'connected' ? 'failed' : m));
      },
      onSessionEnded: () => {
        if (cancelled) return;
        sessionId = null; // the service ended it: nothing to stop
        setMedia('idle');
        endedRef.current();
      },
      onReconnected: () => undefined,
      onReconnectFailed: () => {
        if (!cancelled) setMedia('failed');
      },
    };

    void (async () => {
      try {
        const ticket = await requestStreamTicket(vmId, null, null);
        if (cancelled) {
          // The tile went away while the ticket was on its way: nobody watches this session.
          stopViewingSession(ticket.viewingSessionId, 'TileClosed').catch(() => undefined);
          return;
        }
        sessionId = ticket.viewingSessionId;
        setApplied(ticket.appliedQuality ?? null);
        const result = await openViewingMedia(ticket, callbacks, () => cancelled, { enableTalk: false });
        if (!result) return;
        opened = result;
        setPeer(result.peer);
      } catch {
        if (!cancelled) setMedia('failed');
      }
    })();

    return () => {
      cancelled = true;
      window.removeEventListener('pagehide', onPageHide);
      const media = opened;
      media?.peer.close();
      if (shownOn) shownOn.srcObject = null;
      const id = sessionId;
      sessionId = null;
      // The hub connection carries the session, so it stays until the stop request has finished.
      if (id) {
        void stopViewingSession(id, 'TileClosed')
          .catch(() => undefined)
          .finally(() => void media?.signalling.stop());
      } else {
        void media?.signalling.stop();
      }
      setPeer(null);
      setApplied(null);
      setMedia('idle');
    };
  }, [vmId, active, videoRef]);

  return { media, applied, peer };
}
