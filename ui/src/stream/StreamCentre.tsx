// The middle of the stream window while there is no picture: asking, refused, failed or negotiating.
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import type { TicketState } from '../realtime/viewing/controller';
import type { MediaState } from './sessionState';
import styles from './StreamWindow.module.css';

export interface StreamCentreProps {
  ticketState: TicketState;
  media: MediaState;
  error: string | null;
  onRetry(): void;
  onReconnect(): void;
}

export function StreamCentre({
  ticketState,
  media,
  error,
  onRetry,
  onReconnect,
}: StreamCentreProps): ReactElement | null {
  if (ticketState === 'requesting') {
    return (
      <div className={styles.centre} role="status">
        <Spinner size={28} />
        <p className={styles.centreText}>Requesting stream authorization…</p>
      </div>
    );
  }
  if (ticketState === 'denied') {
    return (
      <div className={styles.centre}>
        <h1 className={styles.centreTitle}>Not authorized</h1>
        {error && <p className={styles.centreText}>{error}</p>}
        <Button variant="primary" onClick={onRetry}>
          Retry
        </Button>
      </div>
    );
  }
  if (ticketState !== 'authorized' || media === 'connected') return null;
  if (media === 'failed') {
    return (
      <div className={styles.centre}>
        <h1 className={styles.centreTitle}>Connection failed</h1>
        <Button variant="primary" onClick={onReconnect}>
          Reconnect
        </Button>
      </div>
    );
  }
  return (
    <div className={styles.centre} role="status">
      <Spinner size={28} />
      <p className={styles.centreText}>Negotiating connection to agent…</p>
      <p className={styles.centreHint}>Waiting on the VM&apos;s agent to answer.</p>
    </div>
  );
}
