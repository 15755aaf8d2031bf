// The frame's attention polls (every 15 seconds) and its once-per-sign-in loads.
// Both hooks live as long as the signed-in frame, so unmounting on sign-out stops the timers and
// discards answers still on the way.

import { useCallback, useEffect, useRef, useState } from 'react';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import type { LockedWorkstation, MaintenanceWorkstation, SecurityPosture } from '../frame/types';
import type { PendingInstall } from '../workstations/types';
import { loadMaintenanceWorkstations } from '../policies/api';
import { loadLockedWorkstations, loadSecurityPosture } from '../security/api';
import { loadTolvaneEnabled } from '../tolvane/api';
import { loadPendingInstalls } from '../workstations/api';

export const FRAME_POLL_MS = 15_000;

const NONE: readonly never[] = [];

/**
 * Loads at once and then every `intervalMs`; a failed load keeps the previous list silently. `refresh`
 * loads once more at once (after a page changed what the list holds), leaving the schedule as it is.
 */
export function usePolledList<T>(
  load: () => Promise<readonly T[]>,
  intervalMs: number = FRAME_POLL_MS,
): { list: readonly T[]; refresh: () => void } {
  const [list, setList] = useState<readonly T[]>(NONE);
  const guard = useRequestGuard();
  const loadRef = useRef(load);
  useEffect(() => {
    loadRef.current = load;
  });
  const run = useCallback((): Promise<void> => {
    const ticket = guard.begin();
    return loadRef.current().then(
      (next) => {
        if (ticket.isCurrent()) setList(next);
      },
      () => {},
    );
  }, [guard]);
  usePoller(run, intervalMs);
  const refresh = useCallback(() => void run(), [run]);
  return { list, refresh };
}

export interface FramePolls {
  lockedWorkstations: readonly LockedWorkstation[];
  maintenance: readonly MaintenanceWorkstation[];
  pendingInstalls: readonly PendingInstall[];
  /** After an install was approved or denied: the pending count follows at once. */
  refreshPendingInstalls: () => void;
}

export function useFramePolls(): FramePolls {
  const pending = usePolledList(loadPendingInstalls);
  return {
    lockedWorkstations: usePolledList(loadLockedWorkstations).list,
    maintenance: usePolledList(loadMaintenanceWorkstations).list,
    pendingInstalls: pending.list,
    refreshPendingInstalls: pending.refresh,
  };
}

export interface SignInLoads {
  /** Null while unknown or after a failed load: the posture pill stays hidden. */
  posture: SecurityPosture | null;
  tolvaneEnabled: boolean;
}

export function useSignInLoads(): SignInLoads {
  const [posture, setPosture] = useState<SecurityPosture | null>(null);
  const [tolvaneEnabled, setTolvaneEnabled] = useState(false);
  useEffect(() => {
    let alive = true;
    loadSecurityPosture().then(
      (next) => {
        if (alive) setPosture(next);
      },
      () => {},
    );
    void loadTolvaneEnabled().then((enabled) => {
      if (alive) setTolvaneEnabled(enabled);
    });
    return () => {
      alive = false;
    };
  }, []);
  return { posture, tolvaneEnabled };
}
