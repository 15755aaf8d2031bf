// The technical overlay: what the picture is and how it travels.
import type { ReactElement } from 'react';
import type { StatsRows } from '../realtime/viewing/stats';
import styles from './StatsOverlay.module.css';

export interface StatsOverlayProps {
  sourceResolution: string;
  rows: StatsRows;
  latency: string;
  duration: string;
}

export function StatsOverlay({ sourceResolution, rows, latency, duration }: StatsOverlayProps): ReactElement {
  const entries: [string, string][] = [
    ['Source resolution', sourceResolution],
    ['Rendered resolution', rows.renderedResolution],
    ['FPS', rows.fps],
    ['Bitrate', rows.bitrate],
    ['Packet loss', rows.packetLoss],
    ['Jitter', rows.jitter],
    ['Round-trip time', rows.roundTripTime],
    ['Latency', latency],
    ['Codec', rows.codec],
    ['Session duration', duration],
  ];
  return (
    <section className={styles.overlay} aria-label="Technical overlay">
      <dl className={styles.list}>
        {entries.map(([label, value]) => (
          <div key={label} className={styles.row}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}
