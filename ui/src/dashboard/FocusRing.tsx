// "Productive focus": the productive share of the tracked time as a ring.
import type { ReactElement } from 'react';
import type { ActivitySummary } from './api';
import { productiveShare, trackedTimeText } from './figures';
import styles from './FocusRing.module.css';
import surfaces from '../kit/surfaces.module.css';

const RADIUS = 44;
const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

export function FocusRing({ summary }: { summary: ActivitySummary | null }): ReactElement {
  const share = summary ? productiveShare(summary.productiveSeconds, summary.totalSeconds) : 0;
  return (
    <section className={`${surfaces.glassCard} ${styles.panel}`} aria-label="Productive focus">
      <h3 className={styles.heading}>Productive focus</h3>
      <div className={styles.ring}>
        <svg viewBox="0 0 100 100" aria-hidden="true">
          <circle className={styles.track} cx="50" cy="50" r={RADIUS} />
          <circle
            className={styles.fill}
            cx="50"
            cy="50"
            r={RADIUS}
            strokeDasharray={CIRCUMFERENCE}
            strokeDashoffset={CIRCUMFERENCE * (1 - share / 100)}
          />
        </svg>
        <span className={styles.share}>{share}%</span>
      </div>
      <p className={styles.productive}>{summary ? trackedTimeText(summary.productiveSeconds) : 'no data'}</p>
      <p className={styles.of}>of {summary ? trackedTimeText(summary.totalSeconds) : '—'} tracked</p>
    </section>
  );
}
