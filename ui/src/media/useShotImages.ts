// The screenshot images of the page on show: fetched a few at a time into in-memory addresses that the
// cards and the viewer share (so stepping through the viewer reads from memory), and released as soon as
// their screenshot leaves the page or the list closes.
import { useCallback, useEffect, useRef, useState } from 'react';
import { loadActivityScreenshot } from '../audit/api';

export type ShotImage = { status: 'loading' } | { status: 'ready'; url: string } | { status: 'failed' };

const PARALLEL = 6;

export function useShotImages(
  refs: readonly string[],
  load: (ref: string) => Promise<Blob> = loadActivityScreenshot,
): ReadonlyMap<string, ShotImage> {
  const [images, setImages] = useState<ReadonlyMap<string, ShotImage>>(new Map());
  const held = useRef(new Map<string, ShotImage>());
  const wanted = useRef<readonly string[]>([]);
  const active = useRef(0);

  const publish = useCallback(() => setImages(new Map(held.current)), []);

  const pump = useCallback((): void => {
    while (active.current < PARALLEL) {
      const next = wanted.current.find((ref) => !held.current.has(ref));
      if (next === undefined) return;
      held.current.set(next, { status: 'loading' });
      active.current += 1;
      load(next)
        .then(
          (blob) => {
            // Left the page while loading: nothing to keep.
            if (!wanted.current.includes(next)) {
              held.current.delete(next);
              return;
            }
            held.current.set(next, { status: 'ready', url: URL.createObjectURL(blob) });
          },
          () => {
            if (wanted.current.includes(next)) held.current.set(next, { status: 'failed' });
            else held.current.delete(next);
          },
        )
        .finally(() => {
          active.current -= 1;
          publish();
          pump();
        });
    }
  }, [load, publish]);

  const key = refs.join('\n');
  useEffect(() => {
    const list = key === '' ? [] : key.split('\n');
    wanted.current = list;
    const keep = new Set(list);
    for (const [ref, image] of held.current) {
      if (keep.has(ref) || image.status === 'loading') continue;
      if (image.status === 'ready') URL.revokeObjectURL(image.url);
      held.current.delete(ref);
    }
    publish();
    pump();
  }, [key, publish, pump]);

  useEffect(
    () => () => {
      wanted.current = [];
      for (const image of held.current.values()) if (image.status === 'ready') URL.revokeObjectURL(image.url);
      held.current.clear();
    },
    [],
  );

  return images;
}
