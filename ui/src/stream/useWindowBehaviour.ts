// Window-wide habits of the stream window: one window per machine, the unload-safe stop, the fading
// control bar and the session clock.

import { useCallback, useEffect, useRef, useState } from 'react';
import { chatMessageId } from './texts';

export const STREAM_TABS_CHANNEL = 'kendrow-stream-tabs';
export const CONTROLS_FADE_MS = 4000;

/** Joins the broadcast channel and tells the caller when a newer window for the same machine opened. */
export function useSingleViewer(vmId: string, onReplaced: () => void): void {
  const replacedRef = useRef(onReplaced);
  useEffect(() => {
    replacedRef.current = onReplaced;
  });
  useEffect(() => {
    if (typeof BroadcastChannel === 'undefined') return undefined;
    const channel = new BroadcastChannel(STREAM_TABS_CHANNEL);
    const tabInstanceId = chatMessageId();
    channel.onmessage = (event: MessageEvent) => {
      const data = event.data as { type?: unknown; vmId?: unknown; tabInstanceId?: unknown } | null;
      if (data?.type === 'tab-opened' && data.vmId === vmId && data.tabInstanceId !== tabInstanceId) {
        replacedRef.current();
      }
    };
    channel.postMessage({ type: 'tab-opened', vmId, tabInstanceId });
    return () => channel.close();
  }, [vmId]);
}

/** Runs `onLeave` when the window is about to unload or is hidden for good. */
export function useLeaving(onLeave: () => void): void {
  const leaveRef = useRef(onLeave);
  useEffect(() => {
    leaveRef.current = onLeave;
  });
  useEffect(() => {
    const leave = (): void => leaveRef.current();
    window.addEventListener('beforeunload', leave);
    window.addEventListener('pagehide', leave);
    return () => {
      window.removeEventListener('beforeunload', leave);
      window.removeEventListener('pagehide', leave);
    };
  }, []);
}

/** Shown on mouse movement (or focus), faded out 4 seconds later. */
export function useFadingControls(): { shown: boolean; show: () => void } {
  const [shown, setShown] = useState(true);
  const timer = useRef<number | undefined>(undefined);
  const show = useCallback(() => {
    setShown(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setShown(false), CONTROLS_FADE_MS);
  }, []);
  useEffect(() => {
    show();
    return () => window.clearTimeout(timer.current);
  }, [show]);
  return { shown, show };
}

/** The current time, once a second while `running`. */
export function useSecondClock(running: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!running) return undefined;
    setNow(Date.now());
    const timer = window.setInterval(() => setNow(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [running]);
  return now;
}
