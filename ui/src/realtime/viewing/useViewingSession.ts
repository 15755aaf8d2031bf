// The stream window's hold on its viewing-session controller: one per workstation id, re-rendering on
// every change of ticket state.
//
//   const { state, controller } = useViewingSession(vmId);
//   useEffect(() => void controller.requestTicket(null, null), [controller]);

import { useMemo, useSyncExternalStore } from 'react';
import { ViewingSessionController, type ViewingControllerState } from './controller';

export function useViewingSession(vmId: string | null): {
  state: ViewingControllerState;
  controller: ViewingSessionController;
} {
  const controller = useMemo(() => new ViewingSessionController(vmId), [vmId]);
  const state = useSyncExternalStore(
    (listener) => controller.subscribe(listener),
    () => controller.snapshot,
  );
  return { state, controller };
}
