// "Welcome back", today's date, and how the estate is doing.
import type { ReactElement } from 'react';
import type { EstateHealth } from '../workstations/health';
import styles from './Greeting.module.css';

export interface GreetingProps {
  displayName: string | null | undefined;
  health: EstateHealth;
  today?: Date;
}

export function Greeting({ displayName, health, today = new Date() }: GreetingProps): ReactElement {
  const firstName = (displayName ?? '').trim().split(/\s+/)[0] || 'there';
  const date = today.toLocaleDateString(undefined, { weekday: 'long', month: 'long', day: 'numeric' });
  const label = health.tone === 'ok' ? 'All systems healthy' : health.label;
  return (
    <div className={styles.greeting}>
      <div>
        <h2 className={styles.title}>Welcome back, {firstName}</h2>
        <p className={styles.subtitle}>{date} · Here&apos;s how your estate is doing.</p>
      </div>
      <span className={`${styles.pill} ${styles[health.tone]}`} data-tone={health.tone}>
        <span className={styles.dot} aria-hidden="true" />
        {label}
      </span>
    </div>
  );
}
