// One end-of-day report as the Report tab shows it: the summary, the productivity split, the top
// applications and websites, the tasks observed and when it was generated.
import type { ReactElement } from 'react';
import { AppWindow, Coffee, Globe, ListChecks } from 'lucide-react';
import { breaksText, dayPercent, hoursMinutesText } from './reportTexts';
import type { DailyReport } from './types';
import styles from './ReportTab.module.css';

const TOP_SHOWN = 5;

function TopList({
  title,
  icon,
  items,
}: {
  title: string;
  icon: ReactElement;
  items: { key: string; seconds: number }[];
}): ReactElement {
  return (
    <section className={styles.column} aria-label={title}>
      <h4 className={styles.caption}>
        {icon}
        {title}
      </h4>
      {items.length === 0 ? (
        <p className={styles.muted}>—</p>
      ) : (
        <ol className={styles.topList}>
          {items.slice(0, TOP_SHOWN).map((item, i) => (
            <li key={`${item.key}-${i}`}>
              <span className={styles.topName}>{item.key}</span>
              <span className={styles.muted}>{hoursMinutesText(item.seconds)}</span>
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}

export function DailyReportView({ report }: { report: DailyReport }): ReactElement {
  const template = report.model === 'template';
  const total = report.totalSeconds;
  const shares = {
    productive: dayPercent(report.productiveSeconds, total),
    neutral: dayPercent(report.neutralSeconds, total),
    unproductive: dayPercent(report.unproductiveSeconds, total),
  };
  return (
    <div className={styles.report}>
      <section className={styles.summary} aria-label="End-of-day summary">
        <div className={styles.summaryHead}>
          <h4 className={styles.summaryTitle}>End-of-day summary</h4>
          <span
            className={styles.chip}
            data-tone={template ? 'grey' : 'accent'}
            title={
              template ? 'Deterministic summary (no Claude key configured)' : `Written by ${report.model}`
            }
          >
            {template ? 'Template' : report.model}
          </span>
        </div>
        <p className={styles.narrative}>{report.narrative}</p>
      </section>

      <section className={styles.productivity} aria-label="Productivity">
        <div className={styles.productivityHead}>
          <h4 className={styles.caption}>PRODUCTIVITY · {hoursMinutesText(total)} tracked</h4>
          {report.breakCount > 0 && (
            <span className={styles.breaks}>
              <Coffee size={14} aria-hidden="true" />
              {breaksText(report.breakCount, report.breakSeconds)}
            </span>
          )}
        </div>
        <div
          className={styles.bar}
          role="img"
          aria-label={`${shares.productive}% productive, ${shares.neutral}% neutral, ${shares.unproductive}% unproductive`}
        >
          <span className={styles.segment} data-tone="green" style={{ width: `${shares.productive}%` }} />
          <span className={styles.segment} data-tone="blue" style={{ width: `${shares.neutral}%` }} />
          <span className={styles.segment} data-tone="red" style={{ width: `${shares.unproductive}%` }} />
        </div>
        <div className={styles.shares}>
          <span>
            <strong data-tone="green">{shares.productive}%</strong> productive
          </span>
          <span>
            <strong data-tone="blue">{shares.neutral}%</strong> neutral
          </span>
          <span>
            <strong data-tone="red">{shares.unproductive}%</strong> unproductive
          </span>
        </div>
      </section>

      <div className={styles.columns}>
        <TopList
          title="TOP APPLICATIONS"
          icon={<AppWindow size={14} aria-hidden="true" />}
          items={report.topApps.map((a) => ({ key: a.name, seconds: a.seconds }))}
        />
        <TopList
          title="TOP WEBSITES"
          icon={<Globe size={14} aria-hidden="true" />}
          items={report.topSites.map((s) => ({ key: s.host, seconds: s.seconds }))}
        />
      </div>

      {report.taskHighlights.length > 0 && (
        <section aria-label="TASKS OBSERVED">
          <h4 className={styles.caption}>
            <ListChecks size={14} aria-hidden="true" />
            TASKS OBSERVED
          </h4>
          <ul className={styles.tasks}>
            {report.taskHighlights.map((task, i) => (
              <li key={`${task}-${i}`} className={styles.task}>
                {task}
              </li>
            ))}
          </ul>
        </section>
      )}

      <p className={styles.muted}>Generated {new Date(report.generatedUtc).toLocaleString()}</p>
    </div>
  );
}
