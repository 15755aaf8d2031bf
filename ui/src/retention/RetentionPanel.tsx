// Storage and retention of recordings and screenshots: both editors (or one, when limited) on an
// overview of its own. `canManage` is the administrator's "ManageDataRetention" permission.
//   <RetentionPanel canManage={has('ManageDataRetention')} />
import { useState } from 'react';
import type { ReactElement } from 'react';
import type { Notice } from '../kit/NoticeStrip';
import { Spinner } from '../kit/Spinner';
import { byteSizeText } from '../kit/formats';
import { RetentionEditor } from './RetentionEditor';
import { RETENTION_KINDS } from './kinds';
import { useRetentionOverview } from './useRetentionOverview';
import type { RetentionKind } from './types';
import styles from './Retention.module.css';

export interface RetentionPanelProps {
  canManage: boolean;
  /** Only this kind's editor. */
  kind?: RetentionKind;
}

export function RetentionPanel({ canManage, kind }: RetentionPanelProps): ReactElement {
  const { overview, error, reload } = useRetentionOverview();
  const [notices, setNotices] = useState<Partial<Record<RetentionKind, Notice | null>>>({});

  if (error !== null && overview === null) return <p className={styles.loadError}>{error}</p>;
  if (overview === null) return <Spinner label="Loading retention" />;
  const kinds = kind ? [kind] : RETENTION_KINDS;
  const failing = overview.failingStorageDeletions;
  return (
    <div className={styles.panel}>
      {!canManage && (
        <p className={styles.muted}>
          You can view these policies. Changing them requires the “Manage data retention” permission.
        </p>
      )}
      {kinds.map((k) => {
        const p = overview[k];
        return (
          <RetentionEditor
            key={`${k}-${p.updatedUtc}-${p.hours}-${p.enabled}`}
            kind={k}
            overview={overview}
            canManage={canManage}
            notice={notices[k] ?? null}
            onNotice={(notice) => setNotices((n) => ({ ...n, [k]: notice }))}
            onSaved={() => void reload()}
          />
        );
      })}
      {overview.pendingStorageDeletions > 0 && (
        <p className={failing > 0 ? styles.queueFailing : styles.muted}>
          {overview.pendingStorageDeletions.toLocaleString()} stored file(s) (
          {byteSizeText(overview.pendingStorageBytes)}) are queued for removal
          {failing > 0 ? `; ${failing.toLocaleString()} failed and will be retried automatically.` : '.'}
        </p>
      )}
    </div>
  );
}
