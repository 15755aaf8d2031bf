// Warnings at the top of the page area when what the page shows may be stale or incomplete.
import { KeyRound, RefreshCw, ServerCrash, WifiOff } from 'lucide-react';
import { useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Button } from '../kit/Button';
import type { WorkstationListError } from '../workstations/useWorkstationList';
import type { LiveStatus } from '../realtime/types';
import styles from './Banners.module.css';

type BannerTone = 'amber' | 'red' | 'blue';

function Banner({
  tone,
  icon,
  title,
  text,
  action,
}: {
  tone: BannerTone;
  icon: ReactNode;
  title: string;
  text: string;
  action?: ReactNode;
}): ReactElement {
  return (
    <div className={`${styles.banner} ${styles[tone]}`} role={tone === 'red' ? 'alert' : 'status'}>
      <span className={styles.icon} aria-hidden="true">
        {icon}
      </span>
      <div className={styles.body}>
        <strong className={styles.title}>{title}</strong>
        <span className={styles.text}>{text}</span>
      </div>
      {action && <div className={styles.action}>{action}</div>}
    </div>
  );
}

export interface BannersProps {
  liveStatus: LiveStatus;
  rowsError: WorkstationListError | null;
  onReconnect: () => void;
  onRetry: () => Promise<void>;
}

export function Banners({ liveStatus, rowsError, onReconnect, onRetry }: BannersProps): ReactElement | null {
  const [retrying, setRetrying] = useState(false);

  const retry = (): void => {
    setRetrying(true);
    void onRetry().finally(() => setRetrying(false));
  };

  const banners: ReactElement[] = [];
  if (liveStatus === 'reconnecting') {
    banners.push(
      <Banner
        key="live"
        tone="amber"
        icon={<RefreshCw size={18} className={styles.spin} />}
        title="Reconnecting to live status"
        text="VM states below may be a few seconds behind until this reconnects."
      />,
    );
  } else if (liveStatus === 'down') {
    banners.push(
      <Banner
        key="live"
        tone="red"
        icon={<WifiOff size={18} />}
        title="Live status updates are not connected"
        text="The states below are from the last successful load and are no longer updating. A VM could have gone offline or started failing since."
        action={
          <Button size="sm" variant="danger" icon={<RefreshCw size={14} />} onClick={onReconnect}>
            Reconnect
          </Button>
        }
      />,
    );
  }
  if (rowsError) {
    banners.push(
      rowsError.code === 'password_change_required' ? (
        <Banner
          key="rows"
          tone="blue"
          icon={<KeyRound size={18} />}
          title="Password change required"
          text={`${rowsError.message} Open the profile menu at the bottom of the sidebar and choose Change Password.`}
        />
      ) : rowsError.code === 'mfa_enrollment_required' ? (
        <Banner
          key="rows"
          tone="blue"
          icon={<KeyRound size={18} />}
          title="Two-factor authentication required"
          text={`${rowsError.message} Open the profile menu at the bottom of the sidebar and choose Two-Factor Auth.`}
        />
      ) : (
        <Banner
          key="rows"
          tone="red"
          icon={<ServerCrash size={18} />}
          title="Could not load virtual machines"
          text={`${rowsError.message} The list below is not showing this estate.`}
          action={
            <Button size="sm" variant="danger" busy={retrying} busyLabel="Retrying…" onClick={retry}>
              Retry
            </Button>
          }
        />
      ),
    );
  }
  if (banners.length === 0) return null;
  return <div className={styles.stack}>{banners}</div>;
}
