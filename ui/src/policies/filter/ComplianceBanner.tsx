// Whether the machines actually enforce the global filter, from their guards' reports.
import type { ReactElement } from 'react';
import type { GuardStatus } from '../types';
import { complianceBanner } from './compliance';
import styles from './Filter.module.css';

export interface ComplianceBannerProps {
  /** Null after a failed load; undefined while loading. */
  statuses: readonly GuardStatus[] | null | undefined;
}

export function ComplianceBanner({ statuses }: ComplianceBannerProps): ReactElement | null {
  if (statuses === undefined) return null;
  const banner = complianceBanner(statuses);
  if (banner.kind !== 'report') {
    return (
      <div className={[styles.note, styles.grey].join(' ')} role="note" aria-label="Guard compliance">
        <p>{banner.text}</p>
      </div>
    );
  }
  return (
    <div
      className={[styles.note, banner.tone === 'ok' ? styles.green : styles.amber].join(' ')}
      role="note"
      aria-label="Guard compliance"
    >
      {banner.lines.map((line, i) => (
        <p key={i}>
          {line.map((segment, j) =>
            segment.bold ? <strong key={j}>{segment.text}</strong> : <span key={j}>{segment.text}</span>,
          )}
        </p>
      ))}
    </div>
  );
}
