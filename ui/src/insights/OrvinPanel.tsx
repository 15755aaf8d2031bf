// The Orvin AI panel: a snapshot of the estate and the rule-based operational insights over the live
// workstation rows. It takes no input and controls nothing.
import { useEffect, useRef } from 'react';
import type { ReactElement } from 'react';
import {
  CircleAlert,
  CircleCheck,
  Lock,
  ShieldCheck,
  Sparkles,
  TriangleAlert,
  X,
  type LucideIcon,
} from 'lucide-react';
import type { AiPanelProps } from '../frame/aiPanel';
import { IconButton } from '../kit/Button';
import { buildInsights, type InsightIcon } from '../workstations/insights';
import { estateSnapshot } from './snapshot';
import styles from './OrvinPanel.module.css';

const ICONS: Record<InsightIcon, LucideIcon> = {
  check: CircleCheck,
  warning: TriangleAlert,
  error: CircleAlert,
  shield: ShieldCheck,
  lock: Lock,
};

function Figure({ label, value, tone }: { label: string; value: string; tone: string }): ReactElement {
  return (
    <div className={styles.figure} data-tone={tone}>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );
}

export function OrvinPanel({ rows, onClose }: AiPanelProps): ReactElement {
  const close = useRef<HTMLButtonElement>(null);
  const snapshot = estateSnapshot(rows);
  const insights = buildInsights(rows);

  useEffect(() => close.current?.focus(), []);

  return (
    <aside
      className={styles.panel}
      aria-label="Orvin AI"
      onKeyDown={(e) => {
        if (e.key === 'Escape') onClose();
      }}
    >
      <header className={styles.header}>
        <span className={styles.badge} aria-hidden="true">
          <Sparkles size={18} />
        </span>
        <div className={styles.headText}>
          <h2 className={styles.title}>Orvin AI</h2>
          <p className={styles.subtitle}>Rule-based system insights</p>
        </div>
        <IconButton ref={close} label="Close Orvin AI" icon={<X size={16} />} size="sm" onClick={onClose} />
      </header>

      <div className={styles.body}>
        <section aria-label="SYSTEM SNAPSHOT">
          <h3 className={styles.caption}>SYSTEM SNAPSHOT</h3>
          <dl className={styles.figures}>
            <Figure
              label="Connected VMs"
              value={`${snapshot.connected} / ${snapshot.total}`}
              tone={snapshot.connected > 0 ? 'green' : 'grey'}
            />
            <Figure
              label="Offline"
              value={String(snapshot.offline)}
              tone={snapshot.offline > 0 ? 'amber' : 'grey'}
            />
            <Figure
              label="Need attention"
              value={String(snapshot.needAttention)}
              tone={snapshot.needAttention > 0 ? 'red' : 'grey'}
            />
            <Figure label="Total enrolled" value={String(snapshot.total)} tone="blue" />
          </dl>
        </section>

        {rows.length === 0 && (
          <p className={styles.muted}>No VMs are enrolled yet, so there is nothing to report.</p>
        )}

        <section aria-label="Observations">
          <ul className={styles.list}>
            {insights.map((insight) => {
              const Icon = ICONS[insight.icon];
              return (
                <li key={insight.text} className={styles.item}>
                  <span className={styles.icon} data-tone={insight.tone} aria-hidden="true">
                    <Icon size={16} />
                  </span>
                  <span>{insight.text}</span>
                </li>
              );
            })}
          </ul>
        </section>
      </div>

      <footer className={styles.footer}>
        These are rules over current VM status, not a language model — there is no free-text assistant in this
        build. Informational only · cannot control employee VMs.
      </footer>
    </aside>
  );
}
