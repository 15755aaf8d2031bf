// The frame's live feeds: everything the frame shows that arrives by hub push or by polling.
//
// SLOTS for the monitor hub and the attention polls. `useFrameFeeds` runs inside the console frame
// while an administrator is signed in (it unmounts on sign-out, so effects clean up there). Fill each
// marked slot with the real feed; until then the frame shows the documented empty state:
//   - liveStatus                 hub connection lifecycle; restart it when `reconnectCounter` changes
//   - breakState, breakToasts, dismissBreakToast
//   - lockedWorkstations, maintenance, pendingInstalls   15-second polls (empty = no alert)
//   - posture                    loaded once per sign-in (null hides the posture pill)
//   - tolvaneEnabled             loaded once per sign-in (false hides the Tolvane entry)
// Apply `VmStatusChanged` through `inputs.updateRows` (it always sees the latest rows) and call
// `inputs.reloadWorkstations()` after the hub reconnects. The media archive sync of the desktop host
// starts and stops here too.

import { applyStatusChange } from '../realtime/statusEvents';
import type { BreakToast } from '../realtime/types';
import { useBreakState } from '../realtime/useBreakState';
import { useMonitorConnection } from '../realtime/useMonitorConnection';
import { useFramePolls, useSignInLoads } from './polls';
import type {
  BreakStateByWorkstation,
  LiveStatus,
  LockedWorkstation,
  MaintenanceWorkstation,
  PendingInstall,
  SecurityPosture,
  WorkstationRow,
} from './frameTypes';

export interface FrameFeedInputs {
  /** Changes when "Reconnect" asks for a new hub connection. */
  reconnectCounter: number;
  updateRows: (update: (rows: readonly WorkstationRow[]) => readonly WorkstationRow[]) => void;
  reloadWorkstations: () => Promise<void>;
}

export interface FrameFeeds {
  liveStatus: LiveStatus;
  breakState: BreakStateByWorkstation;
  breakToasts: readonly BreakToast[];
  dismissBreakToast: (id: number) => void;
  lockedWorkstations: readonly LockedWorkstation[];
  maintenance: readonly MaintenanceWorkstation[];
  pendingInstalls: readonly PendingInstall[];
  posture: SecurityPosture | null;
  tolvaneEnabled: boolean;
}

export function useFrameFeeds(inputs: FrameFeedInputs): FrameFeeds {
  const { updateRows, reloadWorkstations } = inputs;
  const breaks = useBreakState();
  const { notifyBreak, refreshBreaks } = breaks;
  const liveStatus = useMonitorConnection(inputs.reconnectCounter, {
    onStatusChanged: (event) => updateRows((rows) => applyStatusChange(rows, event)),
    onBreakChanged: notifyBreak,
    onReconnected: () => {
      // Pushes sent while the connection was away are lost: read the state again.
      void reloadWorkstations();
      refreshBreaks();
    },
  });
  const polls = useFramePolls();
  const once = useSignInLoads();
  return {
    liveStatus,
    breakState: breaks.breakState,
    breakToasts: breaks.breakToasts,
    dismissBreakToast: breaks.dismissBreakToast,
    lockedWorkstations: polls.lockedWorkstations,
    maintenance: polls.maintenance,
    pendingInstalls: polls.pendingInstalls,
    posture: once.posture,
    tolvaneEnabled: once.tolvaneEnabled,
  };
}
