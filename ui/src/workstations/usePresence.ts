// The presence of a connected machine, read at once and then every 5 seconds; shared by the live tiles
// and the workstation drawer. A failed read keeps the last record and raises the failure flag.
//
//   const { record, failed } = usePresence(row.id, row.status === 'connected');
import { useEffect, useState } from 'react';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { loadVmPresence } from './api';
import type { PresenceRecord } from './types';

export const PRESENCE_EVERY_MS = 5000;

export interface Presence {
  record: PresenceRecord | null;
  failed: boolean;
}

export const LIVE_MONITORING_ACTIVE = 'LiveMonitoringActive';

export function isLiveMonitoringActive(record: PresenceRecord | null): boolean {
  return record?.notificationState === LIVE_MONITORING_ACTIVE;
}

export function usePresence(vmId: string, connected: boolean): Presence {
  const [presence, setPresence] = useState<Presence>({ record: null, failed: false });
  const guard = useRequestGuard();

  useEffect(() => {
    // A machine that is not connected has no presence worth showing; answers on their way are dropped.
    if (!connected) {
      guard.invalidate();
      setPresence({ record: null, failed: false });
    }
  }, [connected, vmId, guard]);

  usePoller(
    () => {
      const ticket = guard.begin();
      return loadVmPresence(vmId).then(
        (record) => ticket.isCurrent() && setPresence({ record, failed: false }),
        () => ticket.isCurrent() && setPresence((p) => ({ record: p.record, failed: true })),
      );
    },
    PRESENCE_EVERY_MS,
    { enabled: connected },
  );

  return presence;
}
