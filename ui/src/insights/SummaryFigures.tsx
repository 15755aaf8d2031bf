// The figures of one activity summary: four cards, the tracked time by category, the top applications;
// or the empty state when nothing was tracked in the window.
import type { ReactElement } from 'react';
import type { ActivitySummary } from '../audit/types';
import { Panel } from '../kit/Panel';
import { durationText, sharePercent, type CategoryTone } from './analytics';
import styles from './Analytics.module.css';

function Card({
  label,
  value,
  note,
}: {
  label: string;
  value: ReactElement | string;
  note: string;
}): ReactElement {
  return (
    <section className={styles.card} aria-label={label}>
      <h3 className={styles.cardLabel}>{label}</h3>
      <div className={styles.cardValue}>{value}</div>
      <p className={styles.muted}>{note}</p>
    </section>
  );
}

function Bar({ percent, tone }: { percent: number; tone: CategoryTone | 'accent' }): ReactElement {
  return (
    <div className={styles.track} aria-hidden="true">
      <div className={styles.fill} data-tone={tone} style={{ width: `${percent}%` }} />
    </div>
  );
}

export function SummaryFigures({ summary }: { summary: ActivitySummary }): ReactElement {
  const total = summary.totalSeconds;
  if (total <= 0) {
    return (
      <div className={styles.empty}>
        <p className={styles.emptyTitle}>No activity recorded for this period</p>
        <p className={styles.muted}>
          These figures are aggregated from the activity samples the agent reports. Once a monitored machine
          with activity logging enabled has reported for this window, its productivity split and
          time-per-application appear here.
        </p>
      </div>
    );
  }
  const apps = summary.topApplications ?? [];
  const productive = sharePercent(summary.productiveSeconds, total);
  const up = productive >= 50;
  const categories: { label: string; seconds: number; tone: CategoryTone }[] = [
    { label: 'Productive', seconds: summary.productiveSeconds, tone: 'green' },
    { label: 'Neutral', seconds: summary.neutralSeconds, tone: 'blue' },
    { label: 'Unproductive', seconds: summary.unproductiveSeconds, tone: 'red' },
    { label: 'Uncategorised', seconds: summary.unknownSeconds, tone: 'grey' },
  ];
  const largest = apps[0]?.totalSeconds ?? 0;

  return (
    <>
      <div className={styles.cards}>
        <Card label="Total Tracked" value={durationText(total)} note="across the fleet" />
        <Card
          label="Productive"
          value={
            <>
              {productive}%{' '}
              <span className={styles.trend} data-tone={up ? 'green' : 'red'}>
                {up ? '▲' : '▼'} {productive}%
              </span>
            </>
          }
          note={durationText(summary.productiveSeconds)}
        />
        <Card
          label="Unproductive"
          value={`${sharePercent(summary.unproductiveSeconds, total)}%`}
          note={durationText(summary.unproductiveSeconds)}
        />
        <Card
          label="Applications"
          value={String(apps.length)}
          note={apps[0] ? `Top: ${apps[0].applicationName}` : '—'}
        />
      </div>

      <div className={styles.panels}>
        <Panel glass title="Total tracked time" description={durationText(total)}>
          <ul className={styles.bars}>
            {categories.map((c) => (
              <li key={c.label}>
                <div className={styles.barHead}>
                  <span>{c.label}</span>
                  <span className={styles.muted}>
                    {durationText(c.seconds)} · {sharePercent(c.seconds, total)}%
                  </span>
                </div>
                <Bar percent={sharePercent(c.seconds, total)} tone={c.tone} />
              </li>
            ))}
          </ul>
        </Panel>
        <Panel glass title="Top applications">
          {apps.length === 0 ? (
            <p className={styles.muted}>—</p>
          ) : (
            <ul className={styles.bars}>
              {apps.map((app) => (
                <li key={app.applicationName}>
                  <div className={styles.barHead}>
                    <span>{app.applicationName}</span>
                    <span className={styles.muted}>{durationText(app.totalSeconds)}</span>
                  </div>
                  <Bar percent={sharePercent(app.totalSeconds, largest)} tone="accent" />
                </li>
              ))}
            </ul>
          )}
        </Panel>
      </div>
    </>
  );
}
