// A viewing session's own hub connection: the methods the console invokes and the events it reads.

import type { HubConnection } from '@microsoft/signalr';

/** What the owner of a session can say to the agent through the service. */
export interface SignallingHandle {
  sendOffer(sdp: string): Promise<void>;
  sendIceCandidate(candidateJson: string): Promise<void>;
  sendChat(text: string): Promise<void>;
  startMicCall(): Promise<void>;
  endMicCall(): Promise<void>;
  /** Stops the hub connection. */
  stop(): Promise<void>;
}

export function signallingHandle(connection: HubConnection, sessionId: string): SignallingHandle {
  const invoke = async (method: string, ...args: unknown[]): Promise<void> => {
    await connection.invoke(method, sessionId, ...args);
  };
  return {
    sendOffer: (sdp) => invoke('SendOffer', sdp),
    sendIceCandidate: (candidateJson) => invoke('SendIceCandidateToAgent', candidateJson),
    sendChat: (text) => invoke('SendChatToAgent', text),
    startMicCall: () => invoke('StartMicCall'),
    endMicCall: () => invoke('EndMicCall'),
    stop: () => connection.stop().catch(() => undefined),
  };
}
