// The screenshot images of the page on show: fetched a few at a time into in-memory addresses that the
// cards and the viewer share (so stepping through the viewer reads from memory), and released as soon as
// their screenshot leaves the page or the list closes.
//
// Each image's arrival is told only to the components showing that image: a page's hundred arrivals
// would otherwise redraw the whole grid a hundred times, and keep the page too busy to answer a click.
// While the list loads a page, the loads in flight are stopped: they would hold the browser's few
// connections to the service, and the service itself, ahead of the page the administrator asked for.
//   const images = useShotImages(refs, { paused: loading });   // in the list
//   const image = useShotImage(images, ref);     // in a card or the viewer
import { useCallback, useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import { loadScreenshotImage } from './api';

export type ShotImage = { status: 'loading' } | { status: 'ready'; url: string } | { status: 'failed' };

/** The images held for the page, read one at a time. */
export interface ShotImages {
  get: (ref: string) => ShotImage | undefined;
  subscribe: (ref: string, listener: () => void) => () => void;
}

const PARALLEL = 6;
const LOADING: ShotImage = { status: 'loading' };

export interface ShotImagesOptions {
  /** Start no load, and stop those in flight (they are asked again once resumed). */
  paused?: boolean;
  load?: (ref: string, signal: AbortSignal) => Promise<Blob>;
}

export function useShotImages(
  refs: readonly string[],
  { paused = false, load = loadScreenshotImage }: ShotImagesOptions = {},
): ShotImages {
  const held = useRef(new Map<string, ShotImage>());
  const inFlight = useRef(new Map<string, AbortController>());
  const listeners = useRef(new Map<string, Set<() => void>>());
  const wanted = useRef<ReadonlySet<string>>(new Set());
  const order = useRef<readonly string[]>([]);
  const stopped = useRef(paused);

  const tell = useCallback((ref: string) => listeners.current.get(ref)?.forEach((l) => l()), []);

  /** Stops the load of a reference; its answer, whenever it comes, is ignored. */
  const stop = useCallback((ref: string) => {
    inFlight.current.get(ref)?.abort();
    inFlight.current.delete(ref);
    if (held.current.get(ref)?.status === 'loading') held.current.delete(ref);
  }, []);

  const pump = useCallback((): void => {
    while (!stopped.current && inFlight.current.size < PARALLEL) {
      const next = order.current.find((ref) => !held.current.has(ref));
      if (next === undefined) return;
      const controller = new AbortController();
      const current = (): boolean => inFlight.current.get(next) === controller;
      held.current.set(next, LOADING);
      inFlight.current.set(next, controller);
      load(next, controller.signal)
        .then(
          (blob) => {
            if (current()) held.current.set(next, { status: 'ready', url: URL.createObjectURL(blob) });
          },
          () => {
            if (current()) held.current.set(next, { status: 'failed' });
          },
        )
        .finally(() => {
          if (!current()) return;
          inFlight.current.delete(next);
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
      if (wanted.current.has(ref)) continue;
      if (image.status === 'loading') stop(ref);
      else {
        if (image.status === 'ready') URL.revokeObjectURL(image.url);
        held.current.delete(ref);
      }
      tell(ref);
    }
    pump();
  }, [key, pump, stop, tell]);

  useEffect(() => {
    stopped.current = paused;
    if (!paused) pump();
    else
      for (const ref of [...inFlight.current.keys()]) {
        stop(ref);
        tell(ref);
      }
  }, [paused, pump, stop, tell]);

  useEffect(
    () => () => {
      wanted.current = new Set();
      order.current = [];
      for (const controller of inFlight.current.values()) controller.abort();
      inFlight.current.clear();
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
