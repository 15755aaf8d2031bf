// The estate's workstation rows: loaded whole, kept across a failed reload, with pushed changes
// applied on top of the newest load.

import { useCallback, useMemo, useRef, useState } from 'react';
import { ApiError } from '../service/errors';
import type { WorkstationRow } from './types';

export interface WorkstationListError {
  message: string;
  /** The service's error code (for example "password_change_required"), or null. */
  code: string | null;
  /** The HTTP status of a refusal (403: not allowed), or null for other failures. */
  status?: number | null;
}

export type RowsUpdate = (rows: readonly WorkstationRow[]) => readonly WorkstationRow[];

/** How far the newest load has come: rows received and the estate's size. */
export interface LoadProgress {
  loaded: number;
  total: number;
}

/** Loads every row; `onRows` (when given) gets the rows that continue the list as their pages come in. */
export type LoadRows = (
  onProgress?: (loaded: number, total: number) => void,
  onRows?: (rows: readonly WorkstationRow[]) => void,
) => Promise<WorkstationRow[]>;

export interface WorkstationList {
  rows: readonly WorkstationRow[];
  loading: boolean;
  error: WorkstationListError | null;
  /** The newest load's progress while it runs, else null. */
  progress: LoadProgress | null;
  reload: () => Promise<void>;
  /** Applies a pushed change now, and again on top of any load already on its way. */
  updateRows: (update: RowsUpdate) => void;
}

const NO_ROWS: readonly WorkstationRow[] = [];
const FALLBACK = 'Failed to load virtual machines.';

interface Push {
  /** The number of loads started when the push arrived: it is newer than every one of them. */
  afterLoad: number;
  update: RowsUpdate;
}

/** How often a running load shows how far it has come (and, the first time, the rows so far). */
const SHOW_EVERY_MS = 250;

/**
 * Overlapping loads are not cancelled, but only the newest one started decides the rows and the
 * error: an older answer landing late is dropped. A push that arrives while a load is on its way is applied at
 * once and replayed on that load's rows when it lands, so the snapshot never undoes it. The loading
 * flag stays up until every load in flight has finished.
 * Until a first load has succeeded there are no rows to keep, so that load shows its rows as their pages
 * come in (the first page at once, then a few times a second); if it fails, they go again. Its progress is
 * drawn as often, not once per page.
 */
export function useWorkstationList(load: LoadRows): WorkstationList {
  const [rows, setRows] = useState<readonly WorkstationRow[]>(NO_ROWS);
  const [inFlight, setInFlight] = useState(0);
  const [error, setError] = useState<WorkstationListError | null>(null);
  const [progress, setProgress] = useState<LoadProgress | null>(null);
  const started = useRef(0);
  const landed = useRef(0);
  const pending = useRef(0);
  const pushes = useRef<Push[]>([]);
  const hasRows = useRef(false);

  const reload = useCallback(async (): Promise<void> => {
    const mine = ++started.current;
    pending.current++;
    setInFlight((n) => n + 1);
    // Pushes from before this load started are in its snapshot already; later ones are not.
    const withPushes = (base: readonly WorkstationRow[]): readonly WorkstationRow[] =>
      pushes.current
        .filter((push) => push.afterLoad >= mine)
        .reduce<readonly WorkstationRow[]>((acc, push) => push.update(acc), base);

    const progressive = !hasRows.current;
    const partial: WorkstationRow[] = [];
    let partialShown = false;
    let partialChanged = false;
    let latest: LoadProgress | null = null;
    let shownAt = -Infinity;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const show = (): void => {
      timer = null;
      shownAt = performance.now();
      if (mine !== started.current) return;
      if (latest) setProgress(latest);
      if (partialChanged) {
        partialChanged = false;
        partialShown = true;
        setRows(withPushes(partial.slice()));
      }
    };
    // Shown from a timer even when due at once, so the progress and the rows of one page go together.
    const showSoon = (): void => {
      if (timer !== null) return;
      timer = setTimeout(show, Math.max(0, SHOW_EVERY_MS - (performance.now() - shownAt)));
    };

    try {
      const next = await load(
        (loaded, total) => {
          latest = { loaded, total };
          showSoon();
        },
        progressive
          ? (more) => {
              for (const row of more) partial.push(row);
              partialChanged = true;
              showSoon();
            }
          : undefined,
      );
      if (mine < landed.current) return;
      landed.current = mine;
      hasRows.current = true;
      const newer = pushes.current.filter((push) => push.afterLoad >= mine);
      pushes.current = newer;
      setRows(withPushes(next));
      setError(null);
    } catch (caught) {
      if (mine < landed.current) return;
      landed.current = mine;
      // Rows shown while the first load ran were never a list that loaded: nothing is kept.
      if (partialShown && !hasRows.current && mine === started.current) setRows(NO_ROWS);
      setError({
        message: caught instanceof Error && caught.message ? caught.message : FALLBACK,
        code: caught instanceof ApiError ? caught.code : null,
        status: caught instanceof ApiError ? caught.status : null,
      });
    } finally {
      if (timer !== null) clearTimeout(timer);
      if (--pending.current === 0) pushes.current = [];
      if (mine === started.current) setProgress(null);
      setInFlight((n) => n - 1);
    }
  }, [load]);

  const updateRows = useCallback((update: RowsUpdate): void => {
    if (pending.current > 0) pushes.current.push({ afterLoad: started.current, update });
    setRows(update);
  }, []);

  return useMemo(
    () => ({ rows, loading: inFlight > 0, error, progress, reload, updateRows }),
    [rows, inFlight, error, progress, reload, updateRows],
  );
}
