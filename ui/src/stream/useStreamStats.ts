// Once a second while connected: the statistics rows, the frozen-feed flag and the latency reading.

import { useEffect, useState } from 'react';
import type { RefObject } from 'react';
import { advanceProgress, type FeedProgress } from '../realtime/viewing/frozen';
import { LatencyReader } from './latencyReader';
import { publishLiveFigures, withdrawLiveFigures } from '../realtime/viewing/liveFigures';
import {
  EMPTY_ROWS,
  sampleStats,
  UNKNOWN,
  type StatsEntry,
  type StatsRows,
  type StatsSample,
} from '../realtime/viewing/stats';

export interface StreamStats {
  rows: StatsRows;
  stalled: boolean;
  latency: string;
}

const IDLE: StreamStats = { rows: EMPTY_ROWS, stalled: false, latency: UNKNOWN };
export const SAMPLE_EVERY_MS = 1000;

export function useStreamStats(
  peer: RTCPeerConnection | null,
  connected: boolean,
  videoRef: RefObject<HTMLVideoElement | null>,
): StreamStats {
  const [stats, setStats] = useState<StreamStats>(IDLE);

  useEffect(() => {
    if (!peer || !connected) {
      setStats(IDLE);
      return undefined;
    }
    let stopped = false;
    let previous: StatsSample | null = null;
    let progress: FeedProgress | null = null;
    const reader = new LatencyReader();

    const tick = async (): Promise<void> => {
      let entries: StatsEntry[];
      try {
        entries = [...(await peer.getStats()).values()] as StatsEntry[];
      } catch {
        return; // a failed sample changes nothing
      }
      if (stopped) return;
      const { rows, sample } = sampleStats(entries, previous, Date.now());
      if (sample) previous = sample;
      const advanced = advanceProgress(progress, sample);
      progress = advanced.progress;
      const video = videoRef.current;
      const ms = video && !advanced.stalled ? await reader.readNextFrame(video) : null;
      if (stopped) return;
      setStats({ rows, stalled: advanced.stalled, latency: ms === null ? UNKNOWN : `${ms} ms` });
    };
    const timer = window.setInterval(() => void tick(), SAMPLE_EVERY_MS);
    return () => {
      stopped = true;
      window.clearInterval(timer);
    };
  }, [peer, connected, videoRef]);

  return stats;
}

/** Lets other views of this machine (the workstation drawer) show the measured stream quality. */
export function usePublishedFigures(vmId: string, rows: StatsRows | null): void {
  useEffect(() => {
    if (!rows || rows === EMPTY_ROWS) return;
    publishLiveFigures(vmId, {
      resolution: rows.renderedResolution,
      fps: rows.fps,
      bitrate: rows.bitrate,
      latency: rows.roundTripTime,
    });
  }, [vmId, rows]);
  useEffect(() => () => withdrawLiveFigures(vmId), [vmId]);
}
