// Keeps a thread at its newest entry while the reader is there, and otherwise offers "New messages ↓".
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import type { RefObject } from 'react';
import { isAtBottom, scrollDecision } from './scrolling';

export interface ThreadScroll {
  containerRef: RefObject<HTMLDivElement | null>;
  onScroll: () => void;
  /** Whether "New messages ↓" is offered. */
  newBelow: boolean;
  jumpToNewest: () => void;
  /** Call when the reader's own message went through: the next load scrolls. */
  noteSent: () => void;
}

/** `newestKey` names the newest entry (null while nothing is loaded); `threadKey` the open thread. */
export function useThreadScroll(newestKey: string | null, threadKey: string | null): ThreadScroll {
  const containerRef = useRef<HTMLDivElement | null>(null);
  const atBottom = useRef(true);
  const sent = useRef(false);
  const shown = useRef<{ thread: string | null; newest: string | null } | null>(null);
  const [newBelow, setNewBelow] = useState(false);

  const scrollToEnd = useCallback(() => {
    const el = containerRef.current;
    if (el) el.scrollTop = el.scrollHeight;
    atBottom.current = true;
    setNewBelow(false);
  }, []);

  useLayoutEffect(() => {
    if (newestKey === null) {
      if (shown.current?.thread !== threadKey) shown.current = null;
      return;
    }
    const before = shown.current;
    const firstLoad = before === null || before.thread !== threadKey;
    const decision = scrollDecision({
      firstLoad,
      sentByMe: sent.current,
      wasAtBottom: atBottom.current,
      newEntries: !firstLoad && before.newest !== newestKey,
    });
    shown.current = { thread: threadKey, newest: newestKey };
    sent.current = false;
    if (decision === 'scroll') scrollToEnd();
    else if (decision === 'notify') setNewBelow(true);
  }, [newestKey, threadKey, scrollToEnd]);

  const onScroll = useCallback(() => {
    const el = containerRef.current;
    if (!el) return;
    atBottom.current = isAtBottom(el);
    if (atBottom.current) setNewBelow(false);
  }, []);

  return {
    containerRef,
    onScroll,
    newBelow,
    jumpToNewest: scrollToEnd,
    noteSent: useCallback(() => {
      sent.current = true;
    }, []),
  };
}
