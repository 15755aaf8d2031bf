// Whether the table is wider than its box, so the pinned actions column (its last) has rows scrolling
// under it and shows a shadow along its edge, and how wide that column is, to place that one shadow.
// Only the shadow follows this: the column itself stays pinned, so its buttons never move.
import { useLayoutEffect, useState, type RefObject } from 'react';

export interface PinnedActions {
  /** The table overflows its box: the shadow is drawn. */
  pinned: boolean;
  /** The last column's width in pixels (0 until measured). */
  width: number;
}

const NOT_PINNED: PinnedActions = { pinned: false, width: 0 };

export function usePinnedActions(box: RefObject<HTMLElement | null>): PinnedActions {
  const [state, setState] = useState<PinnedActions>(NOT_PINNED);
  useLayoutEffect(() => {
    const node = box.current;
    if (!node || typeof ResizeObserver !== 'function') return undefined;
    const read = (): void => {
      // The kit's table wraps its <table> in the box that scrolls sideways.
      const table = node.querySelector('table');
      const scroller = table?.parentElement;
      const last = table?.querySelector('thead th:last-child');
      if (!table || !scroller || !last) return;
      const pinned = table.offsetWidth > scroller.clientWidth + 1;
      const width = pinned ? last.getBoundingClientRect().width : 0;
      setState((old) =>
        old.pinned === pinned && Math.abs(old.width - width) < 0.5 ? old : { pinned, width },
      );
    };
    const observer = new ResizeObserver(read);
    observer.observe(node);
    const table = node.querySelector('table');
    if (table) observer.observe(table);
    const last = node.querySelector('thead th:last-child');
    if (last) observer.observe(last);
    read();
    return () => observer.disconnect();
  }, [box]);
  return state;
}
