// Folds a table's lower-priority columns, one step at a time, until the table fits its box, so the
// columns that matter (a row's status, its actions) stay in view at any window width. The page's CSS
// says which columns each step hides, keyed on the box's `data-folded` list:
//   .box[data-folded~='1'] tr > :nth-child(3) { display: none; }
// Measured rather than set by media queries: what the table gets depends on the sidebar, a drawer
// and the typeface, not on the window alone. Folded columns stay in the row's details.
import { useLayoutEffect, type RefObject } from 'react';

/** The `data-folded` value for `count` steps: "1 2 … count", or absent for none. */
export function foldSteps(count: number): string | null {
  return count > 0 ? Array.from({ length: count }, (_, i) => String(i + 1)).join(' ') : null;
}

function overflows(box: HTMLElement): boolean {
  const table = box.querySelector('table');
  const scroller = table?.parentElement;
  return !!table && !!scroller && table.offsetWidth > scroller.clientWidth + 1;
}

/** Sets the fewest fold steps (up to `steps`) with which the table inside `box` fits it. */
export function fitColumns(box: HTMLElement, steps: number): number {
  let count = 0;
  box.removeAttribute('data-folded');
  while (count < steps && overflows(box)) {
    count += 1;
    box.setAttribute('data-folded', foldSteps(count)!);
  }
  return count;
}

/**
 * Keeps the table inside `box` folded to fit: again when the box changes width and whenever `content`
 * changes (new rows can be wider, or the table appear only with them).
 */
export function useColumnFold(box: RefObject<HTMLElement | null>, steps: number, content: unknown): void {
  useLayoutEffect(() => {
    const node = box.current;
    if (node) fitColumns(node, steps);
  }, [box, steps, content]);

  useLayoutEffect(() => {
    const node = box.current;
    if (!node || typeof ResizeObserver !== 'function') return undefined;
    let width = node.clientWidth;
    const observer = new ResizeObserver(() => {
      // Only the box's own width: folding changes the table's size, which must not start it again.
      if (node.clientWidth === width) return;
      width = node.clientWidth;
      fitColumns(node, steps);
    });
    observer.observe(node);
    // The packaged typefaces can arrive after the first fit and widen every cell.
    let live = true;
    void document.fonts?.ready.then(() => live && fitColumns(node, steps));
    return () => {
      live = false;
      observer.disconnect();
    };
    // Again with the content: the table's box may have come only with it.
  }, [box, steps, content]);
}
