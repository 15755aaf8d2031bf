// How much of the top bar fits: measured on the bar itself, so the collapsed sidebar, the drawer and
// the window width all count without a media query per case.
import { useLayoutEffect, useState, type RefObject } from 'react';

/**
 * full: everything spelled out; compact: search as an icon, pills as dot and count;
 * tight: also the posture and the theme toggle in the "More" menu.
 */
export type TopBarFit = 'full' | 'compact' | 'tight';

// Widths of the bar (not the window) at which the spelled-out controls stop fitting beside the
// longest section title.
const FULL_FROM = 920;
const COMPACT_FROM = 600;

export function topBarFit(width: number): TopBarFit {
  // Not measured (no layout engine): assume room, as a wide window has.
  if (!(width > 0) || width >= FULL_FROM) return 'full';
  return width >= COMPACT_FROM ? 'compact' : 'tight';
}

export function useTopBarFit(ref: RefObject<HTMLElement | null>): TopBarFit {
  const [fit, setFit] = useState<TopBarFit>('full');
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = (): void => setFit(topBarFit(element.getBoundingClientRect().width));
    measure();
    if (typeof ResizeObserver !== 'function') return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return fit;
}
