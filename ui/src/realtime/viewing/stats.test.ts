import { describe, expect, it } from 'vitest';
import { advanceProgress, type FeedProgress } from './frozen';
import { bitrateText, EMPTY_ROWS, sampleStats, type StatsEntry, type StatsSample } from './stats';

const sample = (over: Partial<StatsSample>): StatsSample => ({
  time: 0,
  bytesReceived: 0,
  packetsReceived: 0,
  packetsLost: 0,
  framesDecoded: 0,
  ...over,
});

const inbound = (over: Record<string, unknown> = {}): StatsEntry => ({
  type: 'inbound-rtp',
  id: 'in',
  kind: 'video',
  codecId: 'c1',
  ...over,
});

describe('stream statistics', () => {
  it('fills every row from a report with a previous sample', () => {
    const entries: StatsEntry[] = [
      { type: 'inbound-rtp', id: 'a', kind: 'audio', bytesReceived: 10_000_000 },
      inbound({
        frameWidth: 1280,
        frameHeight: 720,
        framesPerSecond: 14.6,
        bytesReceived: 250_000,
        packetsReceived: 1190,
        packetsLost: 12,
        framesDecoded: 300,
        jitter: 0.0123,
      }),
      { type: 'codec', id: 'c1', mimeType: 'Video/VP8' },
      { type: 'candidate-pair', state: 'succeeded', currentRoundTripTime: 0.5 },
      { type: 'candidate-pair', nominated: true, currentRoundTripTime: 0.004 },
      { type: 'candidate-pair', nominated: true, currentRoundTripTime: 0.0016 },
    ];
    const previous = sample({ time: 1000, bytesReceived: 125_000, packetsReceived: 1000, packetsLost: 2 });
    const { rows, sample: next } = sampleStats(entries, previous, 2000);
    expect(rows).toEqual({
      renderedResolution: '1280×720',
      fps: '15',
      bitrate: '1.00 Mbps',
      packetLoss: '5.0%', // 10 lost of 200
      jitter: '12 ms',
      roundTripTime: '2 ms', // the last nominated pair
      codec: 'VP8',
    });
    expect(next).toEqual({
      time: 2000,
      bytesReceived: 250_000,
      packetsReceived: 1190,
      packetsLost: 12,
      framesDecoded: 300,
    });
  });

  it.each<[string, StatsEntry[], StatsSample | null, Partial<typeof EMPTY_ROWS>]>([
    [
      'first sample: no rates yet, media type read when kind is absent',
      [{ type: 'inbound-rtp', mediaType: 'video', frameWidth: 640 }],
      null,
      { fps: '—', bitrate: '—', packetLoss: '—', renderedResolution: '—' },
    ],
    [
      'fps from decoded frames when not reported',
      [inbound({ framesDecoded: 45 })],
      sample({ time: 1000, framesDecoded: 15 }),
      { fps: '15' },
    ],
    [
      'counters that went down (a restarted stream) count as no increase',
      [inbound({ packetsReceived: 5, packetsLost: 0, bytesReceived: 100 })],
      sample({ time: 0, packetsReceived: 900, packetsLost: 40, bytesReceived: 1000 }),
      { packetLoss: '0.0%', bitrate: '—' },
    ],
    [
      'no increase at all is no loss',
      [inbound({ packetsReceived: 10, packetsLost: 1 })],
      sample({ time: 0, packetsReceived: 10, packetsLost: 1 }),
      { packetLoss: '0.0%', bitrate: '0 kbps' },
    ],
    [
      'no nominated pair: the first that succeeded',
      [
        inbound(),
        { type: 'candidate-pair', state: 'in-progress', currentRoundTripTime: 0.9 },
        { type: 'candidate-pair', state: 'succeeded', currentRoundTripTime: 0.031 },
        { type: 'candidate-pair', state: 'succeeded', currentRoundTripTime: 0.07 },
      ],
      null,
      { roundTripTime: '31 ms' },
    ],
  ])('%s', (_name, entries, previous, expected) => {
    const { rows } = sampleStats(entries, previous, 3000);
    expect(rows).toMatchObject(expected);
  });

  it('without inbound video every row is unknown but the round-trip time, and there is no sample', () => {
    const { rows, sample: next } = sampleStats(
      [{ type: 'candidate-pair', nominated: true, currentRoundTripTime: 0.02 }],
      sample({}),
      1000,
    );
    expect(rows).toEqual({ ...EMPTY_ROWS, roundTripTime: '20 ms' });
    expect(next).toBeNull();
  });

  it('a second with the same time as the previous sample has no rates', () => {
    const { rows } = sampleStats([inbound({ bytesReceived: 10 })], sample({ time: 5000 }), 5000);
    expect(rows.bitrate).toBe('—');
  });

  it.each<[number, string]>([
    [999_999, '1000 kbps'],
    [1_000_000, '1.00 Mbps'],
    [12_345_678, '12.35 Mbps'],
    [499, '0 kbps'],
    [-8, '—'],
    [Number.NaN, '—'],
    [Number.POSITIVE_INFINITY, '—'],
  ])('bitrate %d bit/s reads %s', (bps, text) => {
    expect(bitrateText(bps)).toBe(text);
  });
});

describe('frozen-feed detection', () => {
  // Each step: [time, frames decoded or null for no sample, stalled afterwards].
  const run = (steps: [number, number | null, boolean][]): boolean[] => {
    let progress: FeedProgress | null = null;
    return steps.map(([time, frames]) => {
      const next = advanceProgress(
        progress,
        frames === null ? null : sample({ time, framesDecoded: frames }),
      );
      progress = next.progress;
      return next.stalled;
    });
  };

  it.each<[string, [number, number | null, boolean][]]>([
    [
      'stalls 6 s after the last advance, clears when a frame arrives',
      [
        [0, 10, false],
        [1000, 20, false],
        [6999, 20, false],
        [7000, 20, true],
        [8000, 21, false],
        [9000, 21, false],
      ],
    ],
    [
      'no sample is never stalled',
      [
        [0, 5, false],
        [9000, null, false],
      ],
    ],
    [
      'a count that goes down is progress',
      [
        [0, 50, false],
        [7000, 3, false],
        [12_999, 3, false],
      ],
    ],
  ])('%s', (_name, steps) => {
    expect(run(steps)).toEqual(steps.map(([, , stalled]) => stalled));
  });
});
