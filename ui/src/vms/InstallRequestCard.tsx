// One install waiting for approval: the snapshot taken at the request, what and where, who and when, and
// (for managers) the Deny and Approve decisions.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { loadActivityScreenshot } from '../audit/api';
import { Button } from '../kit/Button';
import { useObjectUrl } from '../kit/useObjectUrl';
import { useRequestGuard } from '../kit/useRequestGuard';
import { requesterText } from './software';
import type { InstallRequest } from './types';
import styles from './SoftwareTab.module.css';

export type Decision = 'approve' | 'deny';

export interface InstallRequestCardProps {
  request: InstallRequest;
  canDecide: boolean;
  /** The decision on its way for this request, if any: both buttons show a spinner. */
  busy: boolean;
  onDecide: (request: InstallRequest, decision: Decision) => void;
}

/** The snapshot from an in-memory address, released when the card goes or the reference changes. */
function Snapshot({ screenshotRef }: { screenshotRef: string | null | undefined }): ReactElement {
  const [blob, setBlob] = useState<Blob | null>(null);
  const guard = useRequestGuard();
  useEffect(() => {
    setBlob(null);
    if (!screenshotRef) return;
    const ticket = guard.begin();
    loadActivityScreenshot(screenshotRef).then(
      (image) => ticket.isCurrent() && setBlob(image),
      () => {
        /* the card keeps "no snapshot" */
      },
    );
  }, [guard, screenshotRef]);
  const url = useObjectUrl(blob);
  if (!url) return <div className={styles.noSnapshot}>no snapshot</div>;
  return <img className={styles.snapshot} src={url} alt="What was being installed" width={132} height={84} />;
}

export function InstallRequestCard({
  request,
  canDecide,
  busy,
  onDecide,
}: InstallRequestCardProps): ReactElement {
  return (
    <li className={styles.card}>
      <Snapshot screenshotRef={request.screenshotRef} />
      <div className={styles.cardText}>
        <div className={styles.strong}>{request.processName}</div>
        {request.publisher && <div className={styles.muted}>Publisher: {request.publisher}</div>}
        {request.filePath && (
          <div className={styles.path} title={request.filePath}>
            {request.filePath}
          </div>
        )}
        <div className={styles.muted}>
          {requesterText(request)} · {new Date(request.createdUtc).toLocaleString()}
        </div>
        {canDecide && (
          <div className={styles.decisions}>
            <Button size="sm" className={styles.deny} busy={busy} onClick={() => onDecide(request, 'deny')}>
              Deny
            </Button>
            <Button
              size="sm"
              className={styles.approve}
              busy={busy}
              onClick={() => onDecide(request, 'approve')}
            >
              Approve
            </Button>
          </div>
        )}
      </div>
    </li>
  );
}
