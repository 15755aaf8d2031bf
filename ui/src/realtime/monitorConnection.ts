// The frame's monitor connection: it only listens, for status changes and breaks.

import type { HubConnection } from '@microsoft/signalr';
import { buildHubConnection } from './hubConnection';
import type { BreakChangedEvent, VmStatusChangedEvent } from './types';

/** Builds, registers the handlers, starts; rejects when the start fails. */
export async function openMonitorConnection(
  onStatusChanged: (event: VmStatusChangedEvent) => void,
  onBreakChanged?: (event: BreakChangedEvent) => void,
): Promise<HubConnection> {
  const connection = await buildHubConnection();
  connection.on('VmStatusChanged', onStatusChanged);
  if (onBreakChanged) connection.on('BreakChanged', onBreakChanged);
  await connection.start();
  return connection;
}
