// Whether the table is wider than its box, so its last column (the actions) has to stay pinned at the
// right edge while the rest scrolls sideways, and how wide that column is, for the one edge shadow.
//
// The pin is set only while the table overflows: every pinned cell is a sticky box, which the browser
// draws as a layer of its own, and a virtual list adds and drops rows (so layers) on every scrolled frame.
import { useLayoutEffect, useState, type RefObject } from 'react';

export interface PinnedActions {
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
