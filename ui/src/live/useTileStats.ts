// A viewing tile's figures: one statistics sample per second while its picture plays, with the
// frozen-feed check; each sample is also published for the workstation drawer's stream quality.

import { useEffect, useState } from 'react';
import { advanceProgress, type FeedProgress } from '../realtime/viewing/frozen';
import { publishLiveFigures, withdrawLiveFigures } from '../realtime/viewing/liveFigures';
import {
  EMPTY_ROWS,
  sampleStats,
  type StatsEntry,
  type StatsRows,
  type StatsSample,
} from '../realtime/viewing/stats';

export interface TileStats {
  rows: StatsRows;
  stalled: boolean;
}

const IDLE: TileStats = { rows: EMPTY_ROWS, stalled: false };

export function useTileStats(vmId: string, peer: RTCPeerConnection | null, connected: boolean): TileStats {
  const [stats, setStats] = useState<TileStats>(IDLE);

  useEffect(() => {
    if (!peer || !connected) {
      setStats(IDLE);
      return undefined;
    }
    let stopped = false;
    let previous: StatsSample | null = null;
    let progress: FeedProgress | null = null;
    const tick = async (): Promise<void> => {
      let entries: StatsEntry[];
      try {
        entries = [...(await peer.getStats()).values()] as StatsEntry[];
      } catch {
        return;
      }
      if (stopped) return;
      const now = Date.now();
      const { rows, sample } = sampleStats(entries, previous, now);
      if (sample) previous = sample;
      const advanced = advanceProgress(progress, sample);
      progress = advanced.progress;
      setStats({ rows, stalled: advanced.stalled });
      publishLiveFigures(vmId, {
        resolution: rows.renderedResolution,
        fps: rows.fps,
        bitrate: rows.bitrate,
        latency: rows.roundTripTime,
      });
    };
    const timer = window.setInterval(() => void tick(), 1000);
    return () => {
      stopped = true;
      window.clearInterval(timer);
      withdrawLiveFigures(vmId);
    };
  }, [vmId, peer, connected]);

  return stats;
}
