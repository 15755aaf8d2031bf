// The employee's unread replies, asked every 30 seconds while the conversation is not shown and the
// window is visible. A service without messages (404) is not asked again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { usePoller } from '../kit/usePoller';
import { hasEmployeeToken } from '../service/employeeClient';
import { loadUnreadCount } from './api';

export const UNREAD_POLL_MS = 30_000;

export function useUnreadCount(enabled: boolean, onSessionEnded: () => void): number {
  const [count, setCount] = useState(0);
  const absent = useRef(false);

  const ask = useCallback(async (): Promise<void> => {
    if (absent.current || document.hidden) return;
    try {
      const next = await loadUnreadCount();
      if (next === null) {
        absent.current = true;
        setCount(0);
      } else setCount(next);
    } catch {
      // A failure changes nothing, unless it ended the session.
      if (!hasEmployeeToken()) onSessionEnded();
    }
  }, [onSessionEnded]);

  usePoller(ask, UNREAD_POLL_MS, { enabled });

  useEffect(() => {
    if (!enabled) return undefined;
    const onVisible = (): void => {
      if (!document.hidden) void ask();
    };
    document.addEventListener('visibilitychange', onVisible);
    return () => document.removeEventListener('visibilitychange', onVisible);
  }, [enabled, ask]);

  return enabled ? count : 0;
}
