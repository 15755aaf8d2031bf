// Gathering what arrives between two frames and handing it over once: fifty pushes a second become at
// most one state change per frame. A hidden window gets no frames, so a short timer hands over there.
//
//   const batch = createFrameBatch<Event>((events) => apply(events));
//   batch.add(event);   // …many times
//   batch.cancel();     // drops what is waiting (the owner went away)

export interface FrameBatch<T> {
  add: (item: T) => void;
  cancel: () => void;
}

/** The longest an item waits where no frame comes (a hidden or background window). */
const AT_MOST_MS = 100;

export function createFrameBatch<T>(flush: (items: T[]) => void): FrameBatch<T> {
  let items: T[] = [];
  let frame: number | null = null;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const stop = (): void => {
    if (frame !== null) cancelAnimationFrame(frame);
    if (timer !== null) clearTimeout(timer);
    frame = null;
    timer = null;
  };
  const hand = (): void => {
    stop();
    const taken = items;
    items = [];
    if (taken.length > 0) flush(taken);
  };
  return {
    add(item) {
      items.push(item);
      if (timer !== null) return;
      timer = setTimeout(hand, AT_MOST_MS);
      if (typeof requestAnimationFrame === 'function') frame = requestAnimationFrame(hand);
    },
    cancel() {
      stop();
      items = [];
    },
  };
}
