// Building a connection to the service's monitor hub; shared by the frame's monitor connection
// and the viewing sessions.
//
//   const connection = await buildHubConnection();
//   connection.on('SomeEvent', handler);
//   await connection.start();

import type { HubConnection } from '@microsoft/signalr';
import { serviceUrl } from '../service/constants';
import { getAccessToken } from '../service/token';

export const MONITOR_HUB_PATH = '/hubs/monitor';

type SignalRModule = typeof import('@microsoft/signalr');

let signalR: Promise<SignalRModule> | null = null;

/** The client library is sizeable and only needed once signed in: load it on first use. */
function loadSignalR(): Promise<SignalRModule> {
  signalR ??= import('@microsoft/signalr').catch((error: unknown) => {
    signalR = null; // a failed chunk load may succeed on the next attempt
    throw error;
  });
  return signalR;
}

/** A connection that is built but not started; it retries after 0, 2, 10 and 30 s, then closes. */
export async function buildHubConnection(): Promise<HubConnection> {
  const { HubConnectionBuilder, LogLevel } = await loadSignalR();
  return (
    new HubConnectionBuilder()
      // Asked at every (re)connection, so a token renewed meanwhile by an ordinary request is used.
      .withUrl(serviceUrl(MONITOR_HUB_PATH), { accessTokenFactory: () => getAccessToken() ?? '' })
      .withAutomaticReconnect()
      .configureLogging(LogLevel.Warning)
      .build()
  );
}
