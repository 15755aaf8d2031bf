// The break state by workstation and the break toasts, while signed in.

import { useCallback, useEffect, useRef, useState } from 'react';
import { loadBreakSummary } from './api';
import {
  applyBreakEvent,
  BREAK_TOAST_MS,
  breakStateFromSummaries,
  breakToastFor,
  pushToast,
} from './breakState';
import type { BreakChangedEvent, BreakStateByWorkstation, BreakToast } from './types';

export const BREAK_SUMMARY_INTERVAL_MS = 60_000;

export interface BreakStateFeed {
  breakState: BreakStateByWorkstation;
  breakToasts: readonly BreakToast[];
  dismissBreakToast: (id: number) => void;
  /** The `BreakChanged` handler. */
  notifyBreak: (event: BreakChangedEvent) => void;
  /** Reload the summary now (after the hub reconnects). */
  refreshBreaks: () => void;
}

// Toast ids count up over the page's life, across sign-ins, so a key is never reused.
let nextToastId = 1;

const NO_BREAKS: BreakStateByWorkstation = {};

export function useBreakState(): BreakStateFeed {
  const [breakState, setBreakState] = useState<BreakStateByWorkstation>(NO_BREAKS);
  const [breakToasts, setBreakToasts] = useState<readonly BreakToast[]>([]);
  const alive = useRef(true);
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());

  const refreshBreaks = useCallback((): void => {
    loadBreakSummary().then(
      (list) => {
        if (alive.current) setBreakState(breakStateFromSummaries(list));
      },
      () => {
        // A failed load keeps what is shown; the next one settles it.
      },
    );
  }, []);

  const dismissBreakToast = useCallback((id: number): void => {
    const timer = timers.current.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(id);
    setBreakToasts((toasts) => toasts.filter((toast) => toast.id !== id));
  }, []);

  const notifyBreak = useCallback(
    (event: BreakChangedEvent): void => {
      const toast = breakToastFor(event, nextToastId);
      if (toast) {
        nextToastId += 1;
        setBreakToasts((toasts) => pushToast(toasts, toast));
        timers.current.set(
          toast.id,
          setTimeout(() => dismissBreakToast(toast.id), BREAK_TOAST_MS),
        );
      }
      setBreakState((state) => applyBreakEvent(state, event));
      refreshBreaks();
    },
    [dismissBreakToast, refreshBreaks],
  );

  useEffect(() => {
    alive.current = true;
    const pending = timers.current;
    refreshBreaks();
    const interval = setInterval(refreshBreaks, BREAK_SUMMARY_INTERVAL_MS);
    return () => {
      alive.current = false;
      clearInterval(interval);
      for (const timer of pending.values()) clearTimeout(timer);
      pending.clear();
    };
  }, [refreshBreaks]);

  return { breakState, breakToasts, dismissBreakToast, notifyBreak, refreshBreaks };
}
