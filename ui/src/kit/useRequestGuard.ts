// Late-answer guard: a page drops answers that arrive after its inputs changed or it closed.
// Nothing on the wire is cancelled; the stale answer is simply not applied.
//
//   const guard = useRequestGuard();
//   useEffect(() => {
//     const ticket = guard.begin();               // makes every earlier ticket stale
//     loadRecordings(page).then(
//       (list) => ticket.isCurrent() && setRows(list),
//       (err) => ticket.isCurrent() && setError(failureText(err, 'Failed to load recordings.')),
//     );
//   }, [guard, page]);
import { useEffect, useMemo, useRef } from 'react';

export interface RequestTicket {
  /** True while this is the latest request and the page is still open. */
  isCurrent: () => boolean;
}

export interface RequestGuard {
  /** Starts a request; every earlier ticket becomes stale. */
  begin: () => RequestTicket;
  /** Makes every ticket stale without starting a new request (for example on a reset). */
  invalidate: () => void;
}

export function useRequestGuard(): RequestGuard {
  const generation = useRef(0);
  const open = useRef(true);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
      generation.current += 1;
    };
  }, []);

  // Stable identity, so it can sit in effect dependencies.
  return useMemo<RequestGuard>(
    () => ({
      begin: () => {
        generation.current += 1;
        const mine = generation.current;
        return { isCurrent: () => open.current && generation.current === mine };
      },
      invalidate: () => {
        generation.current += 1;
      },
    }),
    [],
  );
}
