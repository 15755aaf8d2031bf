// The console's voice into the machine: the microphone on the session's audio sender.

export const NO_MICROPHONE_TRACK = 'The browser returned no microphone track.';

/** The sender the track goes on (an `RTCRtpSender` fits). */
export interface TalkSender {
  replaceTrack(track: MediaStreamTrack | null): Promise<void>;
}

export type OpenMicrophone = (constraints: MediaStreamConstraints) => Promise<MediaStream>;

const defaultOpen: OpenMicrophone = (constraints) => navigator.mediaDevices.getUserMedia(constraints);

/**
 * Holds the microphone only between start and stop. A second start while one is pending shares it;
 * a stop that comes during a start makes the arriving track stop at once, unused.
 */
export class TalkController {
  private track: MediaStreamTrack | null = null;
  private pending: Promise<void> | null = null;
  /** Counts stops, so a start can tell that one came while it waited. */
  private stops = 0;

  constructor(
    private readonly sender: TalkSender,
    private readonly open: OpenMicrophone = defaultOpen,
  ) {}

  get active(): boolean {
    return this.track !== null;
  }

  start(): Promise<void> {
    if (this.track) return Promise.resolve();
    this.pending ??= this.begin().finally(() => {
      this.pending = null;
    });
    return this.pending;
  }

  private async begin(): Promise<void> {
    const stopsBefore = this.stops;
    const stream = await this.open({
      audio: { echoCancellation: true, noiseSuppression: true, autoGainControl: true },
      video: false,
    });
    const [track, ...rest] = stream.getAudioTracks();
    for (const extra of rest) extra.stop();
    if (!track) throw new Error(NO_MICROPHONE_TRACK);
    if (this.stops !== stopsBefore) {
      track.stop();
      return;
    }
    try {
      await this.sender.replaceTrack(track);
    } catch (error) {
      track.stop();
      throw error;
    }
    if (this.stops !== stopsBefore) {
      // Stopped while the track was being attached.
      track.stop();
      await this.sender.replaceTrack(null).catch(() => undefined);
      return;
    }
    this.track = track;
  }

  /** Takes the track off the sender and releases the microphone. */
  stop(): void {
    this.stops += 1;
    const track = this.track;
    this.track = null;
    if (!track) return;
    void this.sender.replaceTrack(null).catch(() => undefined);
    track.stop();
  }
}
