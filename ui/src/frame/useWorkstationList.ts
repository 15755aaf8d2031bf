// The frame's workstation rows: loaded whole, kept across a failed reload.

import { useCallback, useState } from 'react';
import { ApiError } from '../service/errors';
import type { WorkstationListError } from './FrameContext';
import type { WorkstationRow } from './frameTypes';

export interface WorkstationList {
  rows: readonly WorkstationRow[];
  loading: boolean;
  error: WorkstationListError | null;
  reload: () => Promise<void>;
  updateRows: (update: (rows: readonly WorkstationRow[]) => readonly WorkstationRow[]) => void;
}

const NO_ROWS: readonly WorkstationRow[] = [];
const FALLBACK = 'Failed to load virtual machines.';

/**
 * Loads are never cancelled: when several overlap, the one that finishes last sets the rows.
 * The loading flag stays up until every load in flight has finished.
 */
export function useWorkstationList(load: () => Promise<WorkstationRow[]>): WorkstationList {
  const [rows, setRows] = useState<readonly WorkstationRow[]>(NO_ROWS);
  const [inFlight, setInFlight] = useState(0);
  const [error, setError] = useState<WorkstationListError | null>(null);

  const reload = useCallback(async (): Promise<void> => {
    setInFlight((n) => n + 1);
    try {
      const next = await load();
      setRows(next);
      setError(null);
    } catch (caught) {
      setError({
        message: caught instanceof Error && caught.message ? caught.message : FALLBACK,
        code: caught instanceof ApiError ? caught.code : null,
      });
    } finally {
      setInFlight((n) => n - 1);
    }
  }, [load]);

  return { rows, loading: inFlight > 0, error, reload, updateRows: setRows };
}
