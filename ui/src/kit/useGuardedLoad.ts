// The load cycle of a list page: its inputs go in, loading / error / data come out, and an answer
// that arrives after the inputs changed or the page closed is dropped.
//
//   const load = useMemo(() => () => loadAuditEvents({ search, page }), [search, page]);
//   const { data, loading, error, reload } = useGuardedLoad(load, 'Failed to load audit events.');
//
// `load` changing starts a new load; null loads nothing (not enough input yet). `keepData` keeps the
// rows shown (and their error) while the next load runs instead of clearing them.
import { useCallback, useEffect, useState } from 'react';
import { failureText } from './failure';
import { useRequestGuard } from './useRequestGuard';

export interface GuardedLoad<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
  /** Loads again with the same inputs. */
  reload: () => void;
}

interface LoadState<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
}

export function useGuardedLoad<T>(
  load: (() => Promise<T>) | null,
  fallback: string,
  { keepData = false }: { keepData?: boolean } = {},
): GuardedLoad<T> {
  const guard = useRequestGuard();
  const [attempt, setAttempt] = useState(0);
  const [state, setState] = useState<LoadState<T>>({ data: null, loading: load !== null, error: null });

  useEffect(() => {
    if (!load) return;
    const ticket = guard.begin();
    setState((prev) => (keepData ? { ...prev, loading: true } : { data: null, loading: true, error: null }));
    load().then(
      (data) => ticket.isCurrent() && setState({ data, loading: false, error: null }),
      (caught: unknown) =>
        ticket.isCurrent() && setState({ data: null, loading: false, error: failureText(caught, fallback) }),
    );
  }, [guard, load, attempt, fallback, keepData]);

  const reload = useCallback(() => setAttempt((n) => n + 1), []);
  return { ...state, reload };
}
