// One titled block of a drawer tab ("AGENT SETUP", "DANGER ZONE").
import type { ReactElement, ReactNode } from 'react';
import styles from './WorkstationDrawer.module.css';

export function Section({ title, children }: { title: string; children: ReactNode }): ReactElement {
  return (
    <section className={styles.section} aria-label={title}>
      <h3 className={styles.sectionTitle}>{title}</h3>
      {children}
    </section>
  );
}
