// The screenshot images of the page on show: fetched a few at a time into in-memory addresses that the
// cards and the viewer share (so stepping through the viewer reads from memory), and released as soon as
// their screenshot leaves the page or the list closes.
//
// Each image's arrival is told only to the components showing that image: a page's hundred arrivals
// would otherwise redraw the whole grid a hundred times, and keep the page too busy to answer a click.
//   const images = useShotImages(refs);          // in the list
//   const image = useShotImage(images, ref);     // in a card or the viewer
import { useCallback, useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import { loadActivityScreenshot } from '../audit/api';

export type ShotImage = { status: 'loading' } | { status: 'ready'; url: string } | { status: 'failed' };

/** The images held for the page, read one at a time. */
export interface ShotImages {
  get: (ref: string) => ShotImage | undefined;
  subscribe: (ref: string, listener: () => void) => () => void;
}

const PARALLEL = 6;
const LOADING: ShotImage = { status: 'loading' };

export function useShotImages(
  refs: readonly string[],
  load: (ref: string) => Promise<Blob> = loadActivityScreenshot,
): ShotImages {
  const held = useRef(new Map<string, ShotImage>());
  const listeners = useRef(new Map<string, Set<() => void>>());
  const wanted = useRef<ReadonlySet<string>>(new Set());
  const order = useRef<readonly string[]>([]);
  const active = useRef(0);

  const tell = useCallback((ref: string) => listeners.current.get(ref)?.forEach((l) => l()), []);

  const pump = useCallback((): void => {
    while (active.current < PARALLEL) {
      const next = order.current.find((ref) => !held.current.has(ref));
      if (next === undefined) return;
      held.current.set(next, LOADING);
      active.current += 1;
      load(next)
        .then(
          (blob) => {
            // Left the page while loading: nothing to keep.
            if (!wanted.current.has(next)) held.current.delete(next);
            else held.current.set(next, { status: 'ready', url: URL.createObjectURL(blob) });
          },
          () => {
            if (wanted.current.has(next)) held.current.set(next, { status: 'failed' });
            else held.current.delete(next);
          },
        )
        .finally(() => {
          active.current -= 1;
          tell(next);
          pump();
        });
    }
  }, [load, tell]);

  const key = refs.join('\n');
  useEffect(() => {
    const list = key === '' ? [] : key.split('\n');
    order.current = list;
    wanted.current = new Set(list);
    for (const [ref, image] of held.current) {
      if (wanted.current.has(ref) || image.status === 'loading') continue;
      if (image.status === 'ready') URL.revokeObjectURL(image.url);
      held.current.delete(ref);
      tell(ref);
    }
    pump();
  }, [key, pump, tell]);

  useEffect(
    () => () => {
      wanted.current = new Set();
      order.current = [];
      for (const image of held.current.values()) if (image.status === 'ready') URL.revokeObjectURL(image.url);
      held.current.clear();
    },
    [],
  );

  return useMemo(
    () => ({
      get: (ref) => held.current.get(ref),
      subscribe: (ref, listener) => {
        let set = listeners.current.get(ref);
        if (!set) listeners.current.set(ref, (set = new Set()));
        set.add(listener);
        return () => {
          set.delete(listener);
          if (set.size === 0) listeners.current.delete(ref);
        };
      },
    }),
    [],
  );
}

/** One screenshot's image: null when it has no reference, else its state (loading until it is held). */
export function useShotImage(images: ShotImages, ref: string | null | undefined): ShotImage | null {
  const subscribe = useCallback(
    (listener: () => void) => (ref ? images.subscribe(ref, listener) : () => undefined),
    [images, ref],
  );
  const image = useSyncExternalStore(subscribe, () => (ref ? images.get(ref) : undefined));
  return ref ? (image ?? LOADING) : null;
}
