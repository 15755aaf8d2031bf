// The four counters over the workstation list.
import { Activity, AlertTriangle, Monitor, TrendingDown, TrendingUp, Users } from 'lucide-react';
import type { ReactElement, ReactNode } from 'react';
import type { DashboardFigures } from './figures';
import { useCountUp } from './useCountUp';
import styles from './Counters.module.css';
import surfaces from '../kit/surfaces.module.css';

function Counter({
  label,
  icon,
  value,
  footnote,
  extra,
}: {
  label: string;
  icon: ReactNode;
  value: ReactNode;
  footnote: string;
  extra?: ReactNode;
}): ReactElement {
  return (
    <article className={`${surfaces.glassCard} ${styles.counter}`} aria-label={label}>
      <div className={styles.top}>
        <span className={styles.label}>{label}</span>
        <span className={styles.icon} aria-hidden="true">
          {icon}
        </span>
      </div>
      <div className={styles.valueRow}>
        <span className={styles.value}>{value}</span>
        {extra}
      </div>
      <p className={styles.footnote}>{footnote}</p>
    </article>
  );
}

export function Counters({ figures }: { figures: DashboardFigures }): ReactElement {
  const connected = useCountUp(figures.connected);
  const total = useCountUp(figures.total);
  const people = useCountUp(figures.people);
  const attention = useCountUp(figures.needsAttention);
  const uptime = useCountUp(figures.uptime, 1);

  let attentionNote = 'All healthy';
  if (figures.needsAttention > 0) attentionNote = 'error / stopped / update';
  else if (figures.stillConnecting > 0) attentionNote = `${figures.stillConnecting} still connecting`;

  const up = figures.uptime >= 60;
  return (
    <div className={styles.grid}>
      <Counter
        label="Connected VMs"
        icon={<Monitor size={18} />}
        value={`${connected} / ${total}`}
        footnote={`${figures.connected} of ${figures.total} online`}
        extra={
          figures.total > 0 && (
            <span className={`${styles.trend} ${up ? styles.up : styles.down}`}>
              {up ? (
                <TrendingUp size={14} aria-hidden="true" />
              ) : (
                <TrendingDown size={14} aria-hidden="true" />
              )}
              {figures.uptime.toFixed(1)}%
            </span>
          )
        }
      />
      <Counter
        label="People"
        icon={<Users size={18} />}
        value={people}
        footnote={figures.people === 1 ? '1 person monitored' : `${figures.people} people monitored`}
      />
      <Counter
        label="Needs Attention"
        icon={<AlertTriangle size={18} />}
        value={attention}
        footnote={attentionNote}
      />
      <Counter
        label="Uptime Rate"
        icon={<Activity size={18} />}
        value={`${uptime.toFixed(1)}%`}
        footnote="online / total"
      />
    </div>
  );
}
