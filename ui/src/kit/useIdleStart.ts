// True once the page has been idle after its first drawing (or the deadline passed), so that
// decorative work never competes with what the user came for.
import { useEffect, useState } from 'react';

export function useIdleStart(idleTimeoutMs: number, fallbackMs: number): boolean {
  const [started, setStarted] = useState(false);
  useEffect(() => {
    const start = (): void => setStarted(true);
    if (typeof window.requestIdleCallback === 'function') {
      const handle = window.requestIdleCallback(start, { timeout: idleTimeoutMs });
      return () => window.cancelIdleCallback(handle);
    }
    const timer = window.setTimeout(start, fallbackMs);
    return () => window.clearTimeout(timer);
  }, [idleTimeoutMs, fallbackMs]);
  return started;
}
