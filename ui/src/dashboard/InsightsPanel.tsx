// "System Intelligence": a status chip and the rule-based insights in two columns.
import { CircleAlert, CircleCheck, Lock, ShieldCheck, TriangleAlert, type LucideIcon } from 'lucide-react';
import type { ReactElement } from 'react';
import type { EstateHealth, HealthTone } from '../workstations/health';
import type { Insight, InsightIcon } from '../workstations/insights';
import styles from './InsightsPanel.module.css';
import surfaces from '../kit/surfaces.module.css';

const ICONS: Record<InsightIcon, LucideIcon> = {
  check: CircleCheck,
  warning: TriangleAlert,
  error: CircleAlert,
  shield: ShieldCheck,
  lock: Lock,
};

const TONE_CLASS: Record<HealthTone, string> = {
  ok: 'green',
  warning: 'amber',
  danger: 'red',
  neutral: 'grey',
};

export interface InsightsPanelProps {
  insights: readonly Insight[];
  needsAttention: number;
  health: EstateHealth;
}

function chip({ needsAttention, health }: InsightsPanelProps): { text: string; tone: string } {
  if (needsAttention > 0) {
    return {
      text: `${needsAttention}${needsAttention === 1 ? ' VM needs review' : ' VMs need review'}`,
      tone: 'red',
    };
  }
  if (health.tone === 'ok') return { text: 'All systems operational', tone: 'green' };
  const text = health.label === 'No VMs enrolled' ? 'Nothing enrolled' : health.label;
  return { text, tone: TONE_CLASS[health.tone] };
}

export function InsightsPanel(props: InsightsPanelProps): ReactElement {
  const status = chip(props);
  return (
    <section className={`${surfaces.glassCard} ${styles.panel}`} aria-label="System Intelligence">
      <div className={styles.header}>
        <div>
          <h2 className={styles.heading}>System Intelligence</h2>
          <p className={styles.subtitle}>Rule-based operational insights</p>
        </div>
        <span className={`${styles.chip} ${styles[status.tone]}`}>{status.text}</span>
      </div>
      <ul className={styles.list}>
        {props.insights.map((insight) => {
          const Icon = ICONS[insight.icon];
          return (
            <li key={insight.text} className={styles.item}>
              <span className={`${styles.icon} ${styles[insight.tone]}`} aria-hidden="true">
                <Icon size={16} />
              </span>
              <span>{insight.text}</span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
