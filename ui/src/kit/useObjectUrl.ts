// Object-URL holders: in-memory addresses for downloaded content, released when no longer shown.
//
//   const src = useObjectUrl(blob);            // one address for the current blob (or null);
//                                              // the previous one is released when blob changes
//   const urls = useObjectUrls();              // many addresses, all released when the page closes
//   const thumb = urls.make(blob); … urls.release(thumb);
import { useEffect, useMemo, useRef, useState } from 'react';

export function useObjectUrl(blob: Blob | null | undefined): string | null {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    if (!blob) {
      setUrl(null);
      return undefined;
    }
    const made = URL.createObjectURL(blob);
    setUrl(made);
    return () => URL.revokeObjectURL(made);
  }, [blob]);
  return blob ? url : null;
}

export interface ObjectUrlHolder {
  make: (blob: Blob) => string;
  release: (url: string) => void;
  releaseAll: () => void;
}

export function useObjectUrls(): ObjectUrlHolder {
  const held = useRef(new Set<string>());
  const holder = useMemo<ObjectUrlHolder>(
    () => ({
      make: (blob) => {
        const url = URL.createObjectURL(blob);
        held.current.add(url);
        return url;
      },
      release: (url) => {
        if (held.current.delete(url)) URL.revokeObjectURL(url);
      },
      releaseAll: () => {
        held.current.forEach((url) => URL.revokeObjectURL(url));
        held.current.clear();
      },
    }),
    [],
  );
  useEffect(() => () => holder.releaseAll(), [holder]);
  return holder;
}
