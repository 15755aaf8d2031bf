// The paged, selectable list that both media lists are: loads a page (again on "Refresh" and after a
// deletion), jumps back from an empty page past the end, keeps the error text, and keeps the selection to
// rows that are still listed.
//   const list = useMediaList({ load, fallback: 'Failed to load recordings.' });
//   list.items, list.page, list.setPage, list.reload(), list.selected, list.toggle(ids, on)
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { Dispatch, SetStateAction } from 'react';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { keepListed, pageStep, selectAllState, toggleIds } from './paging';

export interface MediaListPage<T> {
  items: T[];
  total: number;
}

export interface MediaListOptions<P> {
  /** Loads one page; a new function (its inputs changed) loads again. */
  load: (page: number) => Promise<P>;
  /** The error text when the service gives none. */
  fallback: string;
  /** A page is shown (not called for a page past the end, which jumps instead). */
  onShown?: (answer: P) => void;
  onFailed?: () => void;
}

export interface MediaList<T, P> {
  page: number;
  setPage: (page: number) => void;
  /** The last page shown, kept while the next one loads. */
  loaded: P | null;
  items: T[];
  loading: boolean;
  /** The last load failed (its text is in `error`). */
  failed: boolean;
  error: string | null;
  /** Shows a failure of something else the list does; the next load clears it. */
  setError: (text: string | null) => void;
  reload: () => void;
  selected: ReadonlySet<string>;
  setSelected: Dispatch<SetStateAction<Set<string>>>;
  /** The page's selected rows, in page order. */
  selectedItems: T[];
  /** Ticks or unticks rows of the page. */
  toggle: (ids: readonly string[], on: boolean) => void;
  /** The select-all box: the page's state, and ticking or unticking the whole page. */
  pageSelection: boolean | 'mixed';
  selectPage: (on: boolean) => void;
}

export function useMediaList<T extends { id: string }, P extends MediaListPage<T>>({
  load,
  fallback,
  onShown,
  onFailed,
}: MediaListOptions<P>): MediaList<T, P> {
  const [page, setPage] = useState(1);
  const [attempt, setAttempt] = useState(0);
  const [loaded, setLoaded] = useState<P | null>(null);
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const guard = useRequestGuard();
  // The callbacks are read when an answer comes, so that a new one does not load again.
  const told = useRef({ onShown, onFailed, fallback });
  told.current = { onShown, onFailed, fallback };

  const reload = useCallback(() => setAttempt((n) => n + 1), []);

  useEffect(() => {
    const ticket = guard.begin();
    setError(null);
    setFailed(false);
    setLoading(true);
    load(page).then(
      (answer) => {
        if (!ticket.isCurrent()) return;
        const step = pageStep(page, answer.items.length, answer.total);
        if (step.kind === 'jump') {
          setPage(step.page);
          return;
        }
        setLoaded(answer);
        setSelected((s) => keepListed(s, answer.items));
        told.current.onShown?.(answer);
        setLoading(false);
      },
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        setError(failureText(caught, told.current.fallback));
        setFailed(true);
        told.current.onFailed?.();
        setLoading(false);
      },
    );
  }, [guard, load, page, attempt]);

  const items = useMemo(() => loaded?.items ?? [], [loaded]);
  const selectedItems = useMemo(() => items.filter((r) => selected.has(r.id)), [items, selected]);
  const toggle = useCallback(
    (ids: readonly string[], on: boolean) => setSelected((s) => toggleIds(s, ids, on)),
    [],
  );

  const selectPage = useCallback(
    (on: boolean) =>
      toggle(
        items.map((r) => r.id),
        on,
      ),
    [items, toggle],
  );

  return {
    page,
    setPage,
    loaded,
    items,
    loading,
    failed,
    error,
    setError,
    reload,
    selected,
    setSelected,
    selectedItems,
    toggle,
    pageSelection: selectAllState(selected, items),
    selectPage,
  };
}
