// The list of attention alerts, or why there is none to show.
import {
  Clock,
  Lock,
  MonitorX,
  OctagonAlert,
  PackagePlus,
  PowerOff,
  RefreshCw,
  WifiOff,
  Wrench,
  X,
  type LucideIcon,
} from 'lucide-react';
import type { ReactElement } from 'react';
import type { AlertKind, AttentionAlert } from './alerts';
import type { AlertLink } from './alertLinks';
import styles from './NotificationsPanel.module.css';

const ICONS: Record<AlertKind, LucideIcon> = {
  tamperLockout: Lock,
  installPending: PackagePlus,
  maintenanceMode: Wrench,
  breakOverstay: Clock,
  breakActive: Clock,
  liveStatusDown: WifiOff,
  captureFailed: MonitorX,
  vmError: OctagonAlert,
  vmSilent: PowerOff,
  agentUpdate: RefreshCw,
};

export interface NotificationsPanelProps {
  alerts: readonly AttentionAlert[];
  rowCount: number;
  /** The last workstation-list failure, or null. */
  listError: string | null;
  loading: boolean;
  /** Where an alert is acted on, or null. */
  linkFor: (alert: AttentionAlert) => AlertLink | null;
  onFollow: (link: AlertLink) => void;
  onDismiss: (alert: AttentionAlert) => void;
  /** Alerts dismissed and still current: said, so an empty list is not read as all clear. */
  dismissedCount: number;
}

function Body({
  alerts,
  rowCount,
  listError,
  loading,
  linkFor,
  onFollow,
  onDismiss,
  dismissedCount,
}: NotificationsPanelProps): ReactElement {
  if (listError !== null) {
    return (
      <div className={styles.state}>
        <p className={styles.stateTitle}>Could not check for problems</p>
        <p>{listError}</p>
        <p className={styles.muted}>This is not the same as there being none.</p>
      </div>
    );
  }
  if (loading && rowCount === 0) {
    return <p className={`${styles.state} ${styles.muted}`}>Checking the estate…</p>;
  }
  if (alerts.length === 0 && dismissedCount > 0) {
    return (
      <div className={styles.state}>
        <p className={styles.stateTitle}>Nothing new</p>
        <p className={styles.muted}>
          {dismissedCount === 1
            ? '1 dismissed alert still applies; it shows again when it changes.'
            : `${dismissedCount} dismissed alerts still apply; each shows again when it changes.`}
        </p>
      </div>
    );
  }
  if (alerts.length === 0) {
    return (
      <div className={styles.state}>
        <p className={styles.stateTitle}>Nothing to report</p>
        <p className={styles.muted}>
          {rowCount}
          {rowCount === 1 ? ' machine checked · no one on break.' : ' machines checked · no one on break.'}
        </p>
      </div>
    );
  }
  return (
    <ul className={styles.list}>
      {alerts.map((alert) => {
        const Icon = ICONS[alert.kind];
        const link = linkFor(alert);
        return (
          <li key={alert.kind} className={styles.item} data-severity={alert.severity}>
            <span className={`${styles.icon} ${styles[alert.severity]}`} aria-hidden="true">
              <Icon size={16} />
            </span>
            <div className={styles.text}>
              <p className={styles.title}>{alert.title}</p>
              <p className={styles.body}>{alert.body}</p>
              {link && (
                <button type="button" className={styles.link} onClick={() => onFollow(link)}>
                  {link.label}
                </button>
              )}
            </div>
            <button
              type="button"
              className={styles.dismiss}
              aria-label={`Dismiss: ${alert.title}`}
              title="Dismiss"
              onClick={() => onDismiss(alert)}
            >
              <X size={14} aria-hidden="true" />
            </button>
          </li>
        );
      })}
    </ul>
  );
}

export function NotificationsPanel(props: NotificationsPanelProps): ReactElement {
  const count = props.alerts.length;
  return (
    <div className={styles.panel}>
      <div className={styles.header}>
        <h2 className={styles.heading}>Notifications</h2>
        {count > 0 && <span className={styles.chip}>{count}</span>}
      </div>
      {/* Focusable so that a long list scrolls from the keyboard too. */}
      <div className={styles.scroll} tabIndex={0} role="region" aria-label="Current alerts">
        <Body {...props} />
      </div>
      <p className={styles.note}>
        The current state of the machines on this page. The product has no alert history yet, so nothing here
        is a record of something already dealt with.
      </p>
    </div>
  );
}
