// Opening a viewing session's media: the peer connection, the session's hub connection, the offer.
//
//   const media = await openViewingMedia(ticket, { onStream, onConnectionLost, ... }, () => closed);
//   if (media) video.srcObject = ...; // null: the owner went away meanwhile

import { askLowDelay } from './lowDelay';
import type { HubConnection } from '@microsoft/signalr';
import { buildHubConnection } from '../hubConnection';
import { CandidateQueue, normaliseCandidate } from './candidates';
import { buildIceServers } from './iceServers';
import { INPUT_CHANNEL_LABEL } from './input';
import { signallingHandle, type SignallingHandle } from './signalling';
import { TalkController, type OpenMicrophone } from './talk';
import type { StreamTicket } from './types';

/** The estate's pushes on the monitor hub, which a viewing window's connection receives as well. */
const ESTATE_EVENTS = ['VmStatusChanged', 'BreakChanged'] as const;
const ignore = (): void => {};

export interface ViewingCallbacks {
  onStream(stream: MediaStream): void;
  onConnectionLost(): void;
  onSessionEnded(): void;
  onReconnected(): void;
  onReconnectFailed(message: string): void;
  onChatMessage?(text: string): void;
  onCallAccepted?(): void;
  onCallDeclined?(): void;
  onCallEnded?(): void;
  onEmployeeMuteChanged?(muted: boolean): void;
}

export interface ViewingMedia {
  peer: RTCPeerConnection;
  signalling: SignallingHandle;
  input: RTCDataChannel | null;
  talk: TalkController | null;
}

export interface SetupOptions {
  enableTalk?: boolean;
  /** Seams for tests and other environments; the defaults are the platform's and the hub's. */
  createPeer?: (config: RTCConfiguration) => RTCPeerConnection;
  buildConnection?: () => Promise<HubConnection>;
  openMicrophone?: OpenMicrophone;
  warn?: (text: string) => void;
}

type TunableReceiver = RTCRtpReceiver & {
  jitterBufferTarget?: number | null;
  playoutDelayHint?: number | null;
};

/**
 * Asks the receiver to show each frame as soon as it is decoded rather than hold it for smooth playout:
 * a live screen is worth more now than even. Current Chromium takes `jitterBufferTarget` (milliseconds),
 * the host's Chromium 102 only `playoutDelayHint` (seconds).
 */
export function preferLowLatency(receiver: RTCRtpReceiver): void {
  const r = receiver as TunableReceiver;
  if ('jitterBufferTarget' in receiver) r.jitterBufferTarget = 0;
  else if ('playoutDelayHint' in receiver) r.playoutDelayHint = 0;
}

const errorText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/**
 * Runs the set-up in its wire order: join, then the offer, then the console's candidates. Yields null
 * when `isCancelled` turns true at one of its awaits, leaving nothing open behind.
 */
export async function openViewingMedia(
  ticket: StreamTicket,
  callbacks: ViewingCallbacks,
  isCancelled: () => boolean,
  options: SetupOptions = {},
): Promise<ViewingMedia | null> {
  const sessionId = ticket.viewingSessionId;
  const createPeer = options.createPeer ?? ((config) => new RTCPeerConnection(config));
  const peer = createPeer({ iceServers: buildIceServers(ticket.iceServers, options.warn) });

  preferLowLatency(peer.addTransceiver('video', { direction: 'recvonly' }).receiver);
  let talk: TalkController | null = null;
  if (ticket.audioPermitted) {
    if (options.enableTalk) {
      const audio = peer.addTransceiver('audio', { direction: 'sendrecv' });
      talk = new TalkController(audio.sender, options.openMicrophone);
    } else {
      peer.addTransceiver('audio', { direction: 'recvonly' });
    }
  }
  const input = ticket.remoteControlPermitted ? peer.createDataChannel(INPUT_CHANNEL_LABEL) : null;

  let streamHanded = false;
  peer.ontrack = (event) => {
    if (event.track.kind === 'video') askLowDelay(event.receiver);
    const stream = event.streams[0] ?? new MediaStream([event.track]);
    // Audio and video share one stream from the agent; the owner hears of it once.
    if (streamHanded) return;
    streamHanded = true;
    callbacks.onStream(stream);
  };
  peer.onconnectionstatechange = () => {
    if (peer.connectionState === 'failed' || peer.connectionState === 'closed') callbacks.onConnectionLost();
  };

  const queue = new CandidateQueue((candidate) => peer.addIceCandidate(candidate));
  let connection: HubConnection | null = null;
  const cleanUp = async (): Promise<void> => {
    talk?.stop();
    await connection?.stop().catch(() => undefined);
    peer.close();
  };

  try {
    connection = await (options.buildConnection ?? buildHubConnection)();
    // The hub pushes the estate's changes to every connection of an administrator; the main window reads
    // them, this one need not, and unheard they would be logged as a warning each time.
    for (const event of ESTATE_EVENTS) connection.on(event, ignore);
    connection.on('Answer', (sdp: string) => {
      void (async () => {
        try {
          await peer.setRemoteDescription({ type: 'answer', sdp });
        } catch {
          // A bad answer leaves the connection to fail by itself, which the owner hears as lost.
        }
        await queue.flush();
      })();
    });
    connection.on('IceCandidate', (text: string) => {
      const candidate = typeof text === 'string' ? normaliseCandidate(text) : null;
      if (candidate) void queue.push(candidate);
    });
    connection.on('SessionEnded', () => {
      peer.close();
      callbacks.onSessionEnded();
    });
    if (callbacks.onChatMessage) {
      const onChat = callbacks.onChatMessage;
      connection.on('ChatMessage', (text: string) => onChat(String(text)));
    }
    if (callbacks.onCallAccepted) connection.on('MicCallAccepted', callbacks.onCallAccepted);
    if (callbacks.onCallDeclined) connection.on('MicCallDeclined', callbacks.onCallDeclined);
    if (callbacks.onCallEnded) connection.on('MicCallEnded', callbacks.onCallEnded);
    if (callbacks.onEmployeeMuteChanged) {
      const onMute = callbacks.onEmployeeMuteChanged;
      connection.on('MicCallMuteChanged', (_sessionId: unknown, muted: unknown) => onMute(muted === true));
    }
    const hub = connection;
    hub.onreconnected(() => {
      hub.invoke('RejoinViewingSession', sessionId).then(
        () => callbacks.onReconnected(),
        (error: unknown) => {
          peer.close();
          callbacks.onReconnectFailed(errorText(error));
        },
      );
    });
    await hub.start();
    await hub.invoke('JoinViewingSession', sessionId, ticket.token);
  } catch (error) {
    await connection?.stop().catch(() => undefined);
    talk?.stop();
    peer.close();
    throw error;
  }

  if (isCancelled()) {
    await cleanUp();
    return null;
  }

  const signalling = signallingHandle(connection, sessionId);
  // Candidates gathered before the offer has gone out wait for it, so the offer is first on the wire.
  const early: string[] = [];
  let offerSent = false;
  peer.onicecandidate = (event) => {
    if (!event.candidate) return; // the end-of-candidates signal is not sent
    const text = JSON.stringify(event.candidate.toJSON());
    if (offerSent) signalling.sendIceCandidate(text).catch(() => undefined);
    else early.push(text);
  };
  try {
    const offer = await peer.createOffer();
    await peer.setLocalDescription(offer);
    if (isCancelled()) {
      await cleanUp();
      return null;
    }
    await signalling.sendOffer(offer.sdp ?? '');
  } catch (error) {
    await cleanUp();
    throw error;
  }
  offerSent = true;
  for (const text of early.splice(0)) signalling.sendIceCandidate(text).catch(() => undefined);
  if (isCancelled()) {
    await cleanUp();
    return null;
  }
  return { peer, signalling, input, talk };
}
