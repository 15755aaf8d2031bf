import { useCallback, useEffect, useRef, useState } from 'react';
import { loadRetentionOverview } from './api';
import type { RetentionOverview } from './types';

export interface RetentionOverviewState {
  overview: RetentionOverview | null;
  /** The load error text, null while fine. */
  error: string | null;
  loading: boolean;
  reload: () => Promise<void>;
}

/** Loads the overview on first use; each user of it holds its own copy. */
export function useRetentionOverview(
  load: () => Promise<RetentionOverview> = loadRetentionOverview,
): RetentionOverviewState {
  const [overview, setOverview] = useState<RetentionOverview | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const latest = useRef(0);
  const mounted = useRef(true);

  const reload = useCallback(async () => {
    const ticket = ++latest.current;
    setLoading(true);
    try {
      const next = await load();
      if (!mounted.current || ticket !== latest.current) return;
      setOverview(next);
      setError(null);
    } catch (e) {
      if (!mounted.current || ticket !== latest.current) return;
      setError(e instanceof Error && e.message ? e.message : 'Failed to load retention.');
    } finally {
      if (mounted.current && ticket === latest.current) setLoading(false);
    }
  }, [load]);

  useEffect(() => {
    mounted.current = true;
    void reload();
    return () => {
      mounted.current = false;
    };
  }, [reload]);

  return { overview, error, loading, reload };
}
