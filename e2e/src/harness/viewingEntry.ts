// Runs inside a signed-in console page (browser or desktop host), injected by the tests: it drives the
// console's own viewing-session code (controller, set-up routine, input sender) against the stand-in and
// its simulated agent, and reads the picture's encoded clock. Not part of the console build.

import { ViewingSessionController } from '../../../ui/src/realtime/viewing/controller';
import { openViewingMedia, type ViewingMedia } from '../../../ui/src/realtime/viewing/setup';
import { sendInput } from '../../../ui/src/realtime/viewing/input';
import type { InputMessage, QualityPreset } from '../../../ui/src/realtime/viewing/types';
import { LatencyReader } from '../../../ui/src/stream/latencyReader';

interface Harness {
  events: string[];
  sessionId: string | null;
  media: ViewingMedia | null;
  controller: ViewingSessionController | null;
  video: HTMLVideoElement;
  setupMs: number | null;
}

// The stream window's own clock reader, so the figures measured here are the ones the window shows.
const clock = new LatencyReader();

const h: Harness = {
  events: [],
  sessionId: null,
  media: null,
  controller: null,
  video: document.createElement('video'),
  setupMs: null,
};
h.video.muted = true;
h.video.autoplay = true;
h.video.playsInline = true;
h.video.setAttribute('data-viewing-harness', '');
h.video.style.cssText = 'position:fixed;right:0;bottom:0;width:320px;height:180px;z-index:99999';
document.body.appendChild(h.video);

let firstFrameAt: ((ms: number) => void) | null = null;

function countFrames(): number {
  return h.video.getVideoPlaybackQuality?.().totalVideoFrames ?? 0;
}

const api = {
  /** Ticket, then the set-up routine; resolves with what the ticket granted. */
  async open(vmId: string, quality: QualityPreset | null): Promise<Record<string, unknown>> {
    const started = performance.now();
    const controller = new ViewingSessionController(vmId);
    h.controller = controller;
    await controller.requestTicket(null, quality);
    const snap = controller.snapshot;
    if (snap.state !== 'authorized' || !snap.ticket) throw new Error(snap.error ?? 'no ticket');
    const ticket = snap.ticket;
    h.sessionId = ticket.viewingSessionId;
    const firstFrame = new Promise<number>((ok) => (firstFrameAt = ok));
    h.media = await openViewingMedia(
      ticket,
      {
        onStream: (stream) => {
          h.events.push('stream');
          h.video.srcObject = stream;
          void h.video.play().catch(() => undefined);
          const watch = (): void => {
            if (countFrames() > 0) firstFrameAt?.(performance.now());
            else requestAnimationFrame(watch);
          };
          watch();
        },
        onConnectionLost: () => h.events.push('lost'),
        onSessionEnded: () => {
          h.events.push('ended');
          controller.forgetSession();
        },
        onReconnected: () => h.events.push('reconnected'),
        onReconnectFailed: (m) => h.events.push(`reconnect-failed:${m}`),
        onChatMessage: (t) => h.events.push(`chat:${t}`),
        onCallAccepted: () => h.events.push('call-accepted'),
        onCallDeclined: () => h.events.push('call-declined'),
        onCallEnded: () => h.events.push('call-ended'),
        onEmployeeMuteChanged: (m) => h.events.push(`muted:${m}`),
      },
      () => false,
      { enableTalk: false },
    );
    void firstFrame.then((at) => (h.setupMs = at - started));
    return {
      sessionId: ticket.viewingSessionId,
      audioPermitted: ticket.audioPermitted,
      remoteControlPermitted: ticket.remoteControlPermitted,
      twoWayChat: ticket.twoWayChat,
    };
  },
  state() {
    return {
      events: [...h.events],
      frames: countFrames(),
      width: h.video.videoWidth,
      height: h.video.videoHeight,
      peer: h.media?.peer.connectionState ?? null,
      input: h.media?.input?.readyState ?? null,
      setupMs: h.setupMs,
    };
  },
  /** Sender's clock against ours, in milliseconds (the same machine's clock on both ends). */
  latency(): number | null {
    return clock.readNow(h.video);
  },
  /**
   * Latencies of the next `n` frames whose clock reads, each read as the frame reaches the video element
   * (the element's frame counter, polled every 4 ms), and how many frames came. The compositor's
   * per-frame callback is not used here: a headless browser runs it for only a fraction of the frames,
   * and late, which counted the time a frame had already waited as latency.
   */
  latencies(n: number, timeoutMs: number): Promise<{ readings: number[]; presented: number }> {
    const readings: number[] = [];
    let presented = 0;
    let seen = countFrames();
    return new Promise((resolve) => {
      const finish = (): void => {
        clearInterval(poll);
        clearTimeout(timer);
        resolve({ readings, presented });
      };
      const timer = setTimeout(finish, timeoutMs);
      const poll = setInterval(() => {
        const frames = countFrames();
        if (frames === seen) return;
        presented += frames - seen;
        seen = frames;
        const d = api.latency();
        if (d !== null) readings.push(d);
        if (readings.length >= n) finish();
      }, 4);
    });
  },
  async receiverFigures() {
    const peer = h.media?.peer;
    const out = {
      framesDecoded: 0,
      framesDropped: 0,
      jitterBufferMs: null as number | null,
      decodeMs: null as number | null,
      processingMs: null as number | null,
      playoutHint: null as number | null,
    };
    if (!peer) return out;
    const receiver = peer.getReceivers().find((r) => r.track.kind === 'video') as
      (RTCRtpReceiver & { jitterBufferTarget?: number | null; playoutDelayHint?: number | null }) | undefined;
    out.playoutHint = receiver?.jitterBufferTarget ?? receiver?.playoutDelayHint ?? null;
    (await peer.getStats()).forEach((r: Record<string, number | string>) => {
      if (r.type !== 'inbound-rtp' || r.kind !== 'video') return;
      const decoded = Number(r.framesDecoded ?? 0);
      const emitted = Number(r.jitterBufferEmittedCount ?? 0);
      out.framesDecoded = decoded;
      out.framesDropped = Number(r.framesDropped ?? 0);
      if (emitted > 0) out.jitterBufferMs = (Number(r.jitterBufferDelay ?? 0) / emitted) * 1000;
      if (decoded > 0) out.decodeMs = (Number(r.totalDecodeTime ?? 0) / decoded) * 1000;
      if (decoded > 0) out.processingMs = (Number(r.totalProcessingDelay ?? 0) / decoded) * 1000;
    });
    return out;
  },
  input(message: InputMessage): boolean {
    return sendInput(h.media?.input, message);
  },
  async chat(text: string): Promise<void> {
    await h.media!.signalling.sendChat(text);
  },
  /** Tears down as the stream window does, then stops through the controller (twice, to show it is once). */
  async stop(): Promise<void> {
    h.media?.peer.close();
    await h.media?.signalling.stop();
    await h.controller?.stop('Explicit');
    await h.controller?.stop('Explicit');
    h.controller?.stopOnUnload('Closed');
  },
};

(window as unknown as { __viewing: typeof api }).__viewing = api;
