// Moving between the rows of a long list with the keyboard: with only the visible rows drawn, Tab
// would leave the list at the last drawn row, so the arrow keys (and Page Up / Page Down, Ctrl+Home /
// Ctrl+End) move the focus to the same control of another row, bringing that row into view first.
//
//   const onKeyDown = useRowKeys({ count: rows.length, container: bodyRef, scrollToIndex });
//   <tbody ref={bodyRef} onKeyDown={onKeyDown}> <tr data-index={i}>…
import { useCallback, useLayoutEffect, useRef, type KeyboardEvent, type RefObject } from 'react';

const FOCUSABLE = 'button:not([disabled]), a[href], input, select, textarea, [tabindex]:not([tabindex="-1"])';
const PAGE = 10;

interface Target {
  index: number;
  /** Which focusable of the row had the focus, in document order; -1 is the row itself. */
  slot: number;
}

export interface RowKeysOptions {
  count: number;
  container: RefObject<HTMLElement | null>;
  scrollToIndex: (index: number) => void;
}

function focusablesOf(row: Element): HTMLElement[] {
  return [...row.querySelectorAll<HTMLElement>(FOCUSABLE)];
}

export function nextRowIndex(key: string, ctrl: boolean, index: number, count: number): number | null {
  switch (key) {
    case 'ArrowDown':
      return Math.min(count - 1, index + 1);
    case 'ArrowUp':
      return Math.max(0, index - 1);
    case 'PageDown':
      return Math.min(count - 1, index + PAGE);
    case 'PageUp':
      return Math.max(0, index - PAGE);
    case 'Home':
      return ctrl ? 0 : null;
    case 'End':
      return ctrl ? count - 1 : null;
    default:
      return null;
  }
}

export function useRowKeys({
  count,
  container,
  scrollToIndex,
}: RowKeysOptions): (event: KeyboardEvent<HTMLElement>) => void {
  const pending = useRef<Target | null>(null);

  const tryFocus = useCallback((): boolean => {
    const target = pending.current;
    const root = container.current;
    if (!target || !root) return false;
    const row = root.querySelector(`[data-index="${target.index}"]`);
    if (!row) return false;
    const all = focusablesOf(row);
    const own = row as HTMLElement;
    const into =
      target.slot >= 0
        ? (all[Math.min(target.slot, all.length - 1)] ?? null)
        : own.tabIndex >= 0
          ? own
          : (all[0] ?? null);
    pending.current = null;
    into?.focus({ preventScroll: false });
    return true;
  }, [container]);

  // A row scrolled into view is drawn on a later render; the focus follows it there.
  useLayoutEffect(() => {
    if (pending.current) tryFocus();
  });

  return useCallback(
    (event: KeyboardEvent<HTMLElement>): void => {
      const from = event.target as HTMLElement;
      // Typing in a field, and keys already used by a control, stay with the control.
      if (event.defaultPrevented || from.closest('input, textarea, select, [role="menu"], [role="listbox"]'))
        return;
      const row = from.closest<HTMLElement>('[data-index]');
      if (!row || !container.current?.contains(row)) return;
      // Keys pressed before the last target row was drawn count from that target, not from the focus.
      const index = pending.current?.index ?? Number(row.dataset.index);
      const next = nextRowIndex(event.key, event.ctrlKey || event.metaKey, index, count);
      if (next === null || next === index) return;
      event.preventDefault();
      const slot = pending.current?.slot ?? (from === row ? -1 : focusablesOf(row).indexOf(from));
      pending.current = { index: next, slot };
      scrollToIndex(next);
      tryFocus();
    },
    [container, count, scrollToIndex, tryFocus],
  );
}
