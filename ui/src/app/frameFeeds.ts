// The frame's live feeds: everything the frame shows that arrives by hub push or by polling. They run
// while an administrator is signed in (they unmount on sign-out, so their effects clean up there).
// Status pushes go through `updateRows`, which also replays them on a reload already on its way;
// after the hub reconnects the list and the breaks are read again. Pushes that arrive within one frame
// are applied together: one change of the rows, one render, however many arrived.

import { useEffect, useState } from 'react';
import type { Attention, RowsUpdate } from '../frame/hooks';
import { createFrameBatch } from '../kit/frameBatch';
import type {
  BreakStateByWorkstation,
  BreakToast,
  LiveStatus,
  VmStatusChangedEvent,
} from '../realtime/types';
import { useBreakState } from '../realtime/useBreakState';
import { useMonitorConnection } from '../realtime/useMonitorConnection';
import { applyStatusChanges } from '../workstations/statusEvents';

import { useFramePolls, useSignInLoads } from './polls';

export interface FrameFeedInputs {
  /** Changes when "Reconnect" asks for a new hub connection. */
  reconnectCounter: number;
  updateRows: (update: RowsUpdate) => void;
  reloadWorkstations: () => Promise<void>;
}

export interface FrameFeeds extends Attention {
  liveStatus: LiveStatus;
  breakState: BreakStateByWorkstation;
  breakToasts: readonly BreakToast[];
  dismissBreakToast: (id: number) => void;
}

export function useFrameFeeds(inputs: FrameFeedInputs): FrameFeeds {
  const { updateRows, reloadWorkstations } = inputs;
  const breaks = useBreakState();
  const { notifyBreak, refreshBreaks } = breaks;
  const [statusBatch] = useState(() =>
    createFrameBatch<VmStatusChangedEvent>((events) =>
      updateRows((rows) => applyStatusChanges(rows, events)),
    ),
  );
  useEffect(() => () => statusBatch.cancel(), [statusBatch]);
  const liveStatus = useMonitorConnection(inputs.reconnectCounter, {
    onStatusChanged: statusBatch.add,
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
    refreshPendingInstalls: polls.refreshPendingInstalls,
    posture: once.posture,
    tolvaneEnabled: once.tolvaneEnabled,
  };
}
