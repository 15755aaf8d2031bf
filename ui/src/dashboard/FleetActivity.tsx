// Tracked time of the last seven days by category, as four bars scaled to the largest.
import type { ReactElement } from 'react';
import type { ActivitySummary } from './api';
import { trackedTimeText } from './figures';
import styles from './FleetActivity.module.css';
import surfaces from '../kit/surfaces.module.css';

const BAR_MAX_PX = 96;
const BAR_MIN_PX = 6;

const BARS = [
  { key: 'productiveSeconds', label: 'Productive', tone: 'green' },
  { key: 'neutralSeconds', label: 'Neutral', tone: 'blue' },
  { key: 'unproductiveSeconds', label: 'Unprod.', tone: 'amber' },
  { key: 'unknownSeconds', label: 'Unknown', tone: 'grey' },
] as const;

export function FleetActivity({ summary }: { summary: ActivitySummary | null }): ReactElement {
  const values = BARS.map((bar) => summary?.[bar.key] ?? 0);
  const largest = Math.max(...values);
  return (
    <section className={`${surfaces.glassCard} ${styles.panel}`} aria-label="Fleet activity">
      <h3 className={styles.heading}>Fleet activity</h3>
      <p className={styles.total}>{summary ? trackedTimeText(summary.totalSeconds) : '—'}</p>
      <p className={styles.caption}>Tracked time by category (last 7 days)</p>
      <div className={styles.bars}>
        {BARS.map((bar, i) => {
          const seconds = values[i]!;
          const height =
            largest > 0 ? Math.max(BAR_MIN_PX, Math.round((seconds / largest) * BAR_MAX_PX)) : BAR_MIN_PX;
          return (
            <div
              key={bar.key}
              className={styles.column}
              title={`${bar.label}: ${(seconds / 3600).toFixed(1)}h`}
            >
              <span className={styles.hours}>{summary ? `${Math.floor(seconds / 3600)}h` : ''}</span>
              <span className={`${styles.bar} ${styles[bar.tone]}`} style={{ height }} />
              <span className={styles.label}>{bar.label}</span>
            </div>
          );
        })}
      </div>
    </section>
  );
}
