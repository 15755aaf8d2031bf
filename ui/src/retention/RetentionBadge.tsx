// The retention chip on the recordings and screenshots lists: what the automatic deletion does and
// how much is stored. With `onManage` it is a button that opens the retention dialog.
//   <RetentionBadge kind="recordings" overview={overview} onManage={() => setRetentionOpen(true)} />
import type { ReactElement } from 'react';
import { Clock, HardDrive } from 'lucide-react';
import { byteSizeText } from '../kit/formats';
import { periodText } from './period';
import type { RetentionKind, RetentionOverview } from './types';
import styles from './Retention.module.css';

export interface RetentionBadgeProps {
  kind: RetentionKind;
  overview: RetentionOverview | null;
  onManage?: () => void;
}

export function RetentionBadge({ kind, overview, onManage }: RetentionBadgeProps): ReactElement {
  const policy = overview?.[kind] ?? null;
  const storage = overview
    ? kind === 'recordings'
      ? overview.recordingStorage
      : overview.screenshotStorage
    : null;
  const on = policy?.enabled === true;
  const content = (
    <>
      <Clock size={13} aria-hidden="true" />
      <span>
        {policy === null
          ? 'Retention…'
          : on
            ? `Auto delete after ${periodText(policy.hours)}`
            : 'Auto delete off'}
      </span>
      {storage && (
        <>
          <HardDrive size={13} aria-hidden="true" className={styles.badgeGap} />
          <span>{byteSizeText(storage.bytes)}</span>
        </>
      )}
    </>
  );
  const className = `${styles.badge} ${on ? styles.badgeOn : styles.badgeOff}`;
  return onManage ? (
    <button type="button" className={className} title="Manage retention" onClick={onManage}>
      {content}
    </button>
  ) : (
    <span className={className}>{content}</span>
  );
}
