// The account dialog's activity page: the ten newest audit events of the signed-in administrator.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { loadAuditEvents } from '../audit/api';
import { eventTypeLabel } from '../audit/eventTypes';
import type { AuditEvent } from '../audit/types';
import { failureText } from '../kit/failure';
import { Spinner } from '../kit/Spinner';
import { currentSubject } from '../session/claims';
import { activityTimeText } from './profileTexts';
import styles from './AccountDialog.module.css';

type Activity =
  | { state: 'unknownSubject' }
  | { state: 'loading' }
  | { state: 'loaded'; events: AuditEvent[]; error: string | null };

export function ActivityPage(): ReactElement {
  const [activity, setActivity] = useState<Activity>(() =>
    currentSubject() ? { state: 'loading' } : { state: 'unknownSubject' },
  );

  useEffect(() => {
    const actorId = currentSubject();
    if (!actorId) return;
    let active = true;
    loadAuditEvents({ actorId, pageSize: 10 }).then(
      (list) => active && setActivity({ state: 'loaded', events: list.items.slice(0, 10), error: null }),
      (caught: unknown) =>
        active &&
        setActivity({
          state: 'loaded',
          events: [],
          error: failureText(caught, 'Could not load your activity.'),
        }),
    );
    return () => {
      active = false;
    };
  }, []);

  return (
    <div className={styles.page}>
      <h3 className={styles.sectionTitle}>RECENT ACTIVITY</h3>
      {activity.state === 'unknownSubject' && (
        <p className={styles.empty}>Could not identify the signed-in administrator.</p>
      )}
      {activity.state === 'loading' && <Spinner label="Loading activity" />}
      {activity.state === 'loaded' && activity.events.length === 0 && (
        <p className={styles.empty} role={activity.error ? 'alert' : undefined}>
          {activity.error ?? 'No recorded activity yet.'}
        </p>
      )}
      {activity.state === 'loaded' && activity.events.length > 0 && (
        <ul className={styles.activity}>
          {activity.events.map((event) => (
            <li key={event.id} className={styles.activityItem}>
              <span
                className={`${styles.mark} ${event.result === 'Success' ? styles.markGood : styles.markBad}`}
                aria-hidden="true"
              />
              <span className={styles.activityText}>
                <strong>{event.eventType ? eventTypeLabel(event.eventType) : 'Event'}</strong>
                <span>
                  {event.result}
                  {event.sourceAddress ? ` · ${event.sourceAddress}` : ''}
                </span>
              </span>
              <time dateTime={event.utcTimestamp}>{activityTimeText(event.utcTimestamp)}</time>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
