// One break state for the whole workspace: both break cards and the status bell read it, so a break
// started on one tab shows everywhere at once. It is not polled.
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../kit/failure';
import { endBreak, loadActiveBreak, startBreak } from './workspaceApi';
import type { BreakRecord } from './types';

export interface BreakState {
  active: BreakRecord | null;
  onBreak: boolean;
  loaded: boolean;
  busy: boolean;
  error: string | null;
  refresh: () => Promise<void>;
  begin: (minutes: number) => Promise<void>;
  stop: () => Promise<void>;
}

export function useBreakState(): BreakState {
  const [active, setActive] = useState<BreakRecord | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const busyRef = useRef(false);

  const run = useCallback(async (work: () => Promise<void>): Promise<void> => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    setError(null);
    try {
      await work();
    } catch (caught) {
      setError(failureText(caught, 'Failed.'));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }, []);

  const refresh = useCallback(
    () =>
      run(async () => {
        setActive(await loadActiveBreak());
        setLoaded(true);
      }),
    [run],
  );
  const begin = useCallback(
    (minutes: number) =>
      run(async () => {
        const record = await startBreak(minutes);
        setActive(
          record.plannedDurationSeconds ? record : { ...record, plannedDurationSeconds: minutes * 60 },
        );
      }),
    [run],
  );
  const stop = useCallback(
    () =>
      run(async () => {
        await endBreak();
        setActive(null);
      }),
    [run],
  );

  useEffect(() => {
    void refresh();
  }, [refresh]);

  return { active, onBreak: active !== null && !active.endedUtc, loaded, busy, error, refresh, begin, stop };
}
