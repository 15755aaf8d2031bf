// The monitor connection's lifecycle while signed in, as the live status.
// The hook lives exactly as long as the signed-in frame; a new `reconnectCounter` replaces the
// connection. Handlers are read through a ref so pushes always reach the latest callbacks.

import { useEffect, useRef, useState } from 'react';
import type { HubConnection } from '@microsoft/signalr';
import { openMonitorConnection } from './monitorConnection';
import type { BreakChangedEvent, LiveStatus, VmStatusChangedEvent } from './types';

export interface MonitorHandlers {
  onStatusChanged: (event: VmStatusChangedEvent) => void;
  onBreakChanged: (event: BreakChangedEvent) => void;
  /** After an automatic reconnection: what was pushed meanwhile is lost, so reload. */
  onReconnected: () => void;
}

export function useMonitorConnection(reconnectCounter: number, handlers: MonitorHandlers): LiveStatus {
  const [liveStatus, setLiveStatus] = useState<LiveStatus>('connecting');
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    // False once this connection has been replaced or the frame left: from then on it reports nothing.
    let current = true;
    let connection: HubConnection | null = null;
    setLiveStatus('connecting');

    openMonitorConnection(
      (event) => {
        if (current) latest.current.onStatusChanged(event);
      },
      (event) => {
        if (current) latest.current.onBreakChanged(event);
      },
    ).then(
      (started) => {
        if (!current) {
          void started.stop();
          return;
        }
        connection = started;
        setLiveStatus('live');
        started.onreconnecting(() => {
          if (current) setLiveStatus('reconnecting');
        });
        started.onreconnected(() => {
          if (!current) return;
          setLiveStatus('live');
          latest.current.onReconnected();
        });
        started.onclose(() => {
          if (current) setLiveStatus('down');
        });
      },
      () => {
        // No retry after a failed start; "Reconnect" asks for a new connection.
        if (current) setLiveStatus('down');
      },
    );

    return () => {
      current = false;
      void connection?.stop();
    };
  }, [reconnectCounter]);

  return liveStatus;
}
