// What the domain check found in one list: the entry, then the message; red when it blocks saving.
import type { ReactElement } from 'react';
import type { DomainFinding } from './domains';
import styles from './Filter.module.css';

export function DomainFindings({ findings }: { findings: readonly DomainFinding[] }): ReactElement | null {
  if (findings.length === 0) return null;
  return (
    <ul className={styles.findings}>
      {findings.map((f, i) => (
        <li key={`${i}-${f.entry}-${f.kind}`} className={styles[f.kind]}>
          <code>{f.entry}</code> — {f.message}
        </li>
      ))}
    </ul>
  );
}
