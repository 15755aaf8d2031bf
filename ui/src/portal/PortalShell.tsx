// The employee screens' page: the background scene with one centred panel.
import type { ReactElement, ReactNode } from 'react';
import { BackgroundScene } from '../kit/BackgroundScene';
import styles from './PortalShell.module.css';

export function PortalShell({ children }: { children: ReactNode }): ReactElement {
  return (
    <div className={styles.page}>
      <BackgroundScene />
      <main className={styles.center}>
        {/* The page's main heading for assistive technology; the panel's own title is its section's. */}
        <h1 className="ov-visually-hidden">Orvalis for employees</h1>
        {children}
      </main>
    </div>
  );
}
