// Rendering only the rows on screen, for lists that can hold thousands of them. The rows scroll with
// the console's own scrolling box (the frame marks it with `data-scroll-root`; outside the frame the
// document scrolls), so a virtual list sits in a page like any other content.
//
//   const list = useVirtualRows({ count: rows.length, estimateSize: 57, anchor: bodyRef });
//   list.enabled ? list.items.map((item) => <tr key=… data-index={item.index}>…)
//                : rows.map(…)
//   // spacers of list.before and list.after pixels keep the scroll height right
//
// The rows of one list share one height (a line of text, a line of cards): the first drawn row is measured
// whenever a size changes and its height used for every row. Measuring each row as it appears read the layout
// once per new row while scrolling (5 ms each with a large table and software rendering) and moved the
// scroll position whenever a row above the view came out a pixel off its estimate.
import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { useVirtualizer, type VirtualItem, type Virtualizer } from '@tanstack/react-virtual';

/** Below this many rows everything is rendered: cheap, and nothing depends on layout. */
export const VIRTUAL_FROM = 100;

/** The box whose scrolling moves the lists of the page. */
export function scrollRootOf(node: Element | null): HTMLElement | null {
  const marked = node?.closest<HTMLElement>('[data-scroll-root]');
  return marked ?? (document.scrollingElement as HTMLElement | null);
}

export interface VirtualRowsOptions {
  count: number;
  /** A row's height in pixels until the first drawn row has been measured. */
  estimateSize: number;
  /** The element where the rows start (a table body, a grid). */
  anchor: RefObject<HTMLElement | null>;
  overscan?: number;
  /** Virtualise from this many rows on. */
  from?: number;
}

export interface VirtualRows {
  enabled: boolean;
  items: VirtualItem[];
  /** Space above and below the drawn rows, in pixels. */
  before: number;
  after: number;
  scrollToIndex: (index: number) => void;
  virtualizer: Virtualizer<HTMLElement, Element>;
}

export function useVirtualRows({
  count,
  estimateSize,
  anchor,
  overscan = 8,
  from = VIRTUAL_FROM,
}: VirtualRowsOptions): VirtualRows {
  const enabled = count >= from;
  const [scrollMargin, setScrollMargin] = useState(0);
  const [measured, setMeasured] = useState<number | null>(null);
  const rowSize = measured ?? estimateSize;
  const virtualizer = useVirtualizer<HTMLElement, Element>({
    count: enabled ? count : 0,
    getScrollElement: () => scrollRootOf(anchor.current),
    estimateSize: () => rowSize,
    overscan,
    scrollMargin,
  });

  // Where the rows start inside the scrolling box moves when content above them changes (a banner, a
  // heading), and a row's height with the window's width. Both are read when a size changes, from a
  // resize observer: it reports after the browser's own layout, so the read costs no layout of its own,
  // and a render that moves nothing (a pushed status, a scroll step, a new filter) reads nothing.
  // Whatever is above the rows and grows or shrinks changes the size of one of the rows' ancestors, so
  // those are watched, up to the scrolling box.
  useEffect(() => {
    const node = anchor.current;
    const root = scrollRootOf(node);
    if (!enabled || !node || !root || typeof ResizeObserver !== 'function') return undefined;
    const read = (): void => {
      const top = node.getBoundingClientRect().top - root.getBoundingClientRect().top + root.scrollTop;
      setScrollMargin((old) => (Math.abs(old - top) > 1 ? top : old));
      // A row not laid out (a hidden page) keeps the estimate: zero-height rows would all "fit" on
      // screen and be drawn at once.
      const height = node.querySelector('[data-index]')?.getBoundingClientRect().height ?? 0;
      if (height > 0) setMeasured((old) => (old !== null && Math.abs(old - height) < 0.5 ? old : height));
    };
    const observer = new ResizeObserver(read);
    for (let el: Element | null = node; el && el !== root.parentElement; el = el.parentElement) {
      observer.observe(el);
    }
    return () => observer.disconnect();
  }, [enabled, anchor]);

  // The virtualiser keeps the sizes it worked out; a new row height starts them again.
  useLayoutEffect(() => {
    if (enabled) virtualizer.measure();
  }, [rowSize, enabled, virtualizer]);

  const items = enabled ? virtualizer.getVirtualItems() : [];
  const first = items[0];
  const last = items[items.length - 1];
  const total = virtualizer.getTotalSize();
  return {
    enabled,
    items,
    before: first ? first.start - scrollMargin : 0,
    after: last ? Math.max(0, total - (last.end - scrollMargin)) : 0,
    scrollToIndex: (index) => virtualizer.scrollToIndex(index, { align: 'auto' }),
    virtualizer,
  };
}
