// Poller that stops with its page: runs `task` now (unless `immediate` is false) and then
// `intervalMs` after each run has settled, so slow answers never pile up. It stops when the
// component unmounts or `enabled` turns false; a failing run does not stop it.
//
//   usePoller(() => loadLockedMachines().then(setLocked, () => {}), 15_000);
//   usePoller(refresh, 5_000, { enabled: drawerOpen });
import { useEffect, useRef } from 'react';

export interface PollerOptions {
  enabled?: boolean;
  immediate?: boolean;
}

export function usePoller(task: () => unknown, intervalMs: number, options: PollerOptions = {}): void {
  const { enabled = true, immediate = true } = options;
  const taskRef = useRef(task);
  useEffect(() => {
    taskRef.current = task;
  });

  useEffect(() => {
    if (!enabled) return undefined;
    let stopped = false;
    let timer: number | undefined;

    const schedule = (): void => {
      if (!stopped) timer = window.setTimeout(run, intervalMs);
    };
    const run = (): void => {
      if (stopped) return;
      let result: unknown;
      try {
        result = taskRef.current();
      } catch {
        schedule();
        return;
      }
      // Wait for an asynchronous run to settle, whatever its outcome, before planning the next.
      if (result instanceof Promise) result.then(schedule, schedule);
      else schedule();
    };

    if (immediate) run();
    else schedule();
    return () => {
      stopped = true;
      window.clearTimeout(timer);
    };
  }, [enabled, immediate, intervalMs]);
}
