// The capability check: which data permissions the signed-in administrator holds.
//
//   const { has, loaded } = useCapabilities();
//   <Button disabled={!has('DeleteRecordings')}>Delete</Button>
//   invalidateCapabilities();   // after saving data permissions, so the next ask reloads
//
// One set per page: every component that asks while a load is in flight shares that load. A failed
// load answers the empty set to those who asked and is forgotten, so the next ask tries again.

import { useEffect, useMemo, useState } from 'react';
import { loadOwnCapabilities } from './api';

export interface CapabilityCheck {
  has: (permission: string) => boolean;
  loaded: boolean;
}

interface Store {
  set: ReadonlySet<string> | null;
  pending: Promise<ReadonlySet<string>> | null;
  /** Bumped on invalidation and reset, so a load started before it cannot fill the cache after it. */
  generation: number;
}

const store: Store = { set: null, pending: null, generation: 0 };
const listeners = new Set<() => void>();
const EMPTY: ReadonlySet<string> = new Set();

function notify(): void {
  for (const listener of listeners) listener();
}

/** The shared load; resolves with the set (empty after a failure), never rejects. */
export function ensureCapabilities(): Promise<ReadonlySet<string>> {
  if (store.set) return Promise.resolve(store.set);
  if (store.pending) return store.pending;
  const generation = store.generation;
  const pending = loadOwnCapabilities().then(
    (names): ReadonlySet<string> => {
      const set = new Set(names);
      if (store.generation === generation) {
        store.set = set;
        store.pending = null;
        notify();
      }
      return set;
    },
    (): ReadonlySet<string> => {
      if (store.generation === generation) store.pending = null;
      return EMPTY;
    },
  );
  store.pending = pending;
  return pending;
}

/** Drops the cached set; components that are showing reload it at once. */
export function invalidateCapabilities(): void {
  store.set = null;
  store.pending = null;
  store.generation++;
  notify();
}

/** Forgets everything (sign-out), without asking anyone to reload. */
export function resetCapabilities(): void {
  store.set = null;
  store.pending = null;
  store.generation++;
}

export function useCapabilities(): CapabilityCheck {
  const [state, setState] = useState<{ set: ReadonlySet<string>; loaded: boolean }>(() => ({
    set: store.set ?? EMPTY,
    loaded: store.set !== null,
  }));

  useEffect(() => {
    let active = true;
    const ask = (): void => {
      if (store.set) {
        const set = store.set;
        setState((prev) => (prev.loaded && prev.set === set ? prev : { set, loaded: true }));
        return;
      }
      setState((prev) => (prev.loaded ? { set: EMPTY, loaded: false } : prev));
      void ensureCapabilities().then((set) => {
        if (active) setState({ set, loaded: true });
      });
    };
    listeners.add(ask);
    ask();
    return () => {
      active = false;
      listeners.delete(ask);
    };
  }, []);

  // Stable between loads, so pages may list `has` among an effect's inputs.
  return useMemo(
    () => ({
      has: (permission: string): boolean => state.loaded && state.set.has(permission),
      loaded: state.loaded,
    }),
    [state],
  );
}
