// The glass panel every sign-in screen shares: the product, a title and a subtitle, then the form.
import type { ReactElement, ReactNode } from 'react';
import { Logo } from './Logo';
import styles from './AuthPanel.module.css';

export interface AuthPanelProps {
  title: string;
  subtitle?: string;
  /** A line above the panel's title (the administrator page's eyebrow). */
  eyebrow?: ReactNode;
  children: ReactNode;
}

export function AuthPanel({ title, subtitle, eyebrow, children }: AuthPanelProps): ReactElement {
  return (
    <section className={styles.panel} aria-labelledby="auth-panel-title">
      <div className={styles.brand}>
        <Logo size={36} />
        <span className={styles.name}>Orvalis</span>
      </div>
      {eyebrow && <p className={styles.eyebrow}>{eyebrow}</p>}
      <h2 id="auth-panel-title" className={styles.title}>
        {title}
      </h2>
      {subtitle && <p className={styles.subtitle}>{subtitle}</p>}
      <div className={styles.body}>{children}</div>
    </section>
  );
}
