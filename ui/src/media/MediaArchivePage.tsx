// The Screen Recordings and Screenshots sections: their title and line, the "Save to this computer"
// panel and the kind's storage and retention. The employee lists and per-machine browsers join them.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { useCapabilityCheck } from '../frame/hooks';
import { SaveToComputerPanel } from '../archive/SaveToComputerPanel';
import { RetentionBadge } from '../retention/RetentionBadge';
import { RetentionDialog } from '../retention/RetentionDialog';
import { useRetentionOverview } from '../retention/useRetentionOverview';
import type { RetentionKind } from '../retention/types';
import styles from './Media.module.css';

interface MediaArchivePageProps {
  title: string;
  line: string;
  kind: RetentionKind;
}

function MediaArchivePage({ title, line, kind }: MediaArchivePageProps): ReactElement {
  const { capabilities } = useCapabilityCheck();
  const { overview, reload } = useRetentionOverview();
  const [retentionOpen, setRetentionOpen] = useState(false);
  return (
    <div className={styles.page}>
      <header>
        <h1 className={styles.title}>{title}</h1>
        <p className={styles.muted}>{line}</p>
      </header>
      <SaveToComputerPanel />
      <div className={styles.retentionRow}>
        <span className={styles.caption}>STORAGE &amp; RETENTION</span>
        <RetentionBadge kind={kind} overview={overview} onManage={() => setRetentionOpen(true)} />
      </div>
      <RetentionDialog
        open={retentionOpen}
        kind={kind}
        canManage={capabilities.has('ManageDataRetention')}
        onClose={() => {
          setRetentionOpen(false);
          void reload();
        }}
      />
    </div>
  );
}

export function ScreenRecordingsPage(): ReactElement {
  return (
    <MediaArchivePage
      kind="recordings"
      title="Screen Recordings"
      line="Session recordings uploaded by each employee's agent (a new 5-minute clip after each one). Select an employee to review theirs."
    />
  );
}

export function ScreenshotsPage(): ReactElement {
  return (
    <MediaArchivePage
      kind="screenshots"
      title="Screenshots"
      line="Screenshots captured by each employee's agent (every second; an unchanged screen is not stored again). Select an employee to view theirs."
    />
  );
}
