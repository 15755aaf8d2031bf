// A figure that counts to its new value over 0.9 s, easing out; at once where motion is reduced.
// The value handed out is already rounded to the digits shown, so a frame that would show the same
// figure re-renders nothing: one machine going offline changes a counter once, not 54 times.
import { useEffect, useRef, useState } from 'react';

const DURATION_MS = 900;

function motionReduced(): boolean {
  // Without the media query (tests, old engines) nothing animates.
  return (
    typeof window.matchMedia !== 'function' || window.matchMedia('(prefers-reduced-motion: reduce)').matches
  );
}

export function useCountUp(target: number, decimals = 0): number {
  const [shown, setShown] = useState(target);
  const shownRef = useRef(target);

  useEffect(() => {
    const from = shownRef.current;
    if (from === target) return undefined;
    // A change of one shown step has nothing in between to count through (a single push, mostly).
    const oneStep = Math.abs(target - from) * 10 ** decimals <= 1;
    if (oneStep || motionReduced() || typeof requestAnimationFrame !== 'function') {
      shownRef.current = target;
      setShown(target);
      return undefined;
    }
    let frame = 0;
    const start = performance.now();
    const step = (now: number): void => {
      const t = Math.min(1, (now - start) / DURATION_MS);
      const eased = 1 - (1 - t) ** 3;
      const value = t === 1 ? target : from + (target - from) * eased;
      shownRef.current = value;
      const scale = 10 ** decimals;
      setShown(Math.round(value * scale) / scale);
      if (t < 1) frame = requestAnimationFrame(step);
    };
    frame = requestAnimationFrame(step);
    return () => cancelAnimationFrame(frame);
  }, [target, decimals]);

  return shown;
}
