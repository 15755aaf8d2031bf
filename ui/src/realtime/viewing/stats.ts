// Stream statistics: one sample of the peer connection per second, turned into the overlay's rows.
// The live tiles use the same sampling.
//
//   const { rows, sample } = sampleStats([...(await peer.getStats()).values()], previous, Date.now());

export interface StatsSample {
  /** Milliseconds. */
  time: number;
  bytesReceived: number;
  packetsReceived: number;
  packetsLost: number;
  framesDecoded: number;
}

export interface StatsRows {
  renderedResolution: string;
  fps: string;
  bitrate: string;
  packetLoss: string;
  jitter: string;
  roundTripTime: string;
  codec: string;
}

/** One entry of a statistics report, read loosely: any field may be missing. */
export type StatsEntry = { type?: unknown; id?: unknown } & Record<string, unknown>;

export const UNKNOWN = '—';

export const EMPTY_ROWS: StatsRows = {
  renderedResolution: UNKNOWN,
  fps: UNKNOWN,
  bitrate: UNKNOWN,
  packetLoss: UNKNOWN,
  jitter: UNKNOWN,
  roundTripTime: UNKNOWN,
  codec: UNKNOWN,
};

const num = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;
const count = (value: unknown): number => num(value) ?? 0;

function inboundVideo(entries: readonly StatsEntry[]): StatsEntry | undefined {
  return entries.find((e) => e.type === 'inbound-rtp' && (e.kind ?? e.mediaType) === 'video');
}

/** The last nominated pair, or else the first that succeeded. */
export function selectedCandidatePair(entries: readonly StatsEntry[]): StatsEntry | undefined {
  const pairs = entries.filter((e) => e.type === 'candidate-pair');
  const nominated = pairs.filter((e) => e.nominated === true);
  return nominated.length > 0 ? nominated[nominated.length - 1] : pairs.find((e) => e.state === 'succeeded');
}

/** Megabits with two decimals from 1,000,000 bit/s up, whole kilobits below. */
export function bitrateText(bitsPerSecond: number): string {
  if (!Number.isFinite(bitsPerSecond) || bitsPerSecond < 0) return UNKNOWN;
  if (bitsPerSecond >= 1_000_000) return `${(bitsPerSecond / 1_000_000).toFixed(2)} Mbps`;
  return `${Math.round(bitsPerSecond / 1000)} kbps`;
}

/** Loss over the increases since the previous sample; a counter that went down counts as no increase. */
export function packetLossText(previous: StatsSample, current: StatsSample): string {
  const lost = Math.max(0, current.packetsLost - previous.packetsLost);
  const received = Math.max(0, current.packetsReceived - previous.packetsReceived);
  if (lost + received === 0) return '0.0%';
  return `${((lost / (lost + received)) * 100).toFixed(1)}%`;
}

function msText(seconds: unknown): string {
  const value = num(seconds);
  return value === null ? UNKNOWN : `${Math.round(value * 1000)} ms`;
}

export function sampleStats(
  entries: readonly StatsEntry[],
  previous: StatsSample | null,
  now: number,
): { rows: StatsRows; sample: StatsSample | null } {
  const roundTripTime = msText(selectedCandidatePair(entries)?.currentRoundTripTime);
  const video = inboundVideo(entries);
  if (!video) return { rows: { ...EMPTY_ROWS, roundTripTime }, sample: null };

  const sample: StatsSample = {
    time: now,
    bytesReceived: count(video.bytesReceived),
    packetsReceived: count(video.packetsReceived),
    packetsLost: count(video.packetsLost),
    framesDecoded: count(video.framesDecoded),
  };
  const seconds = previous ? (now - previous.time) / 1000 : 0;
  const rated = previous !== null && seconds > 0;

  const width = num(video.frameWidth);
  const height = num(video.frameHeight);
  const reportedFps = num(video.framesPerSecond);
  let fps = UNKNOWN;
  if (reportedFps !== null) fps = String(Math.round(reportedFps));
  else if (rated) {
    const decoded = (sample.framesDecoded - previous.framesDecoded) / seconds;
    if (decoded >= 0) fps = String(Math.round(decoded));
  }
  const codecEntry = entries.find((e) => e.id !== undefined && e.id === video.codecId);
  const mime = typeof codecEntry?.mimeType === 'string' ? codecEntry.mimeType : null;

  return {
    rows: {
      renderedResolution: width !== null && height !== null ? `${width}×${height}` : UNKNOWN,
      fps,
      bitrate: rated ? bitrateText(((sample.bytesReceived - previous.bytesReceived) * 8) / seconds) : UNKNOWN,
      packetLoss: rated ? packetLossText(previous, sample) : UNKNOWN,
      jitter: msText(video.jitter),
      roundTripTime,
      codec: mime ? mime.replace(/^video\//i, '') : UNKNOWN,
    },
    sample,
  };
}
