import { useEffect, useSyncExternalStore } from 'react';
import { isDesktop } from '../host/bridge';
import { archiveSync, type ArchiveSync } from './engine';
import type { ArchiveSyncState } from './types';

/** The engine's state, re-rendering on every change. */
export function useArchiveSyncState(engine: ArchiveSync = archiveSync): ArchiveSyncState {
  return useSyncExternalStore(
    (onChange) => engine.subscribe(onChange),
    () => engine.getState(),
  );
}

/**
 * Runs the engine while the component that calls this is mounted, in the desktop app only: the
 * signed-in console mounts it at sign-in and unmounts it at sign-out.
 */
export function useArchiveSyncWhileSignedIn(engine: ArchiveSync = archiveSync, desktop = isDesktop()): void {
  useEffect(() => {
    if (!desktop) return undefined;
    void engine.start();
    return () => engine.stop();
  }, [engine, desktop]);
}
