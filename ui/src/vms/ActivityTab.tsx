// The drawer's Activity tab: the machine's ten latest audit events, loaded each time the tab opens.
import { useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { loadAuditEvents } from '../audit/api';
import type { AuditEvent } from '../audit/types';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { Section } from './Section';
import styles from './WorkstationDrawer.module.css';

type Load =
  { kind: 'loading' } | { kind: 'failed'; message: string } | { kind: 'loaded'; items: AuditEvent[] };

export function ActivityTab({ vmId }: { vmId: string }): ReactElement {
  const [load, setLoad] = useState<Load>({ kind: 'loading' });
  const guard = useRequestGuard();
  useEffect(() => {
    const ticket = guard.begin();
    loadAuditEvents({ virtualMachineId: vmId, pageSize: 10 }).then(
      (list) => ticket.isCurrent() && setLoad({ kind: 'loaded', items: list.items.slice(0, 10) }),
      (caught: unknown) =>
        ticket.isCurrent() &&
        setLoad({ kind: 'failed', message: failureText(caught, 'Failed to load audit events.') }),
    );
  }, [guard, vmId]);

  return (
    <Section title="RECENT ACTIVITY">
      {load.kind === 'loading' && <p className={styles.muted}>Loading…</p>}
      {load.kind === 'failed' && (
        <div className={styles.errorBox} role="alert">
          <p className={styles.strong}>Could not load activity</p>
          <p>{load.message}</p>
          <p>This is not the same as no activity having been recorded.</p>
        </div>
      )}
      {load.kind === 'loaded' && load.items.length === 0 && (
        <p className={styles.muted}>No activity recorded</p>
      )}
      {load.kind === 'loaded' && load.items.length > 0 && (
        <ul className={styles.events}>
          {load.items.map((event) => {
            const failed = event.result !== 'Success';
            return (
              <li key={event.id} className={styles.event} data-failed={failed || undefined}>
                <span className={styles.eventDot} aria-hidden="true" />
                <div className={styles.eventText}>
                  <div className={styles.strong}>{event.eventType || 'Event'}</div>
                  <div className={styles.muted}>
                    {event.result}
                    {event.sourceAddress ? ` · ${event.sourceAddress}` : ''}
                  </div>
                </div>
                <time className={styles.muted} dateTime={event.utcTimestamp}>
                  {new Date(event.utcTimestamp).toLocaleString()}
                </time>
              </li>
            );
          })}
        </ul>
      )}
    </Section>
  );
}
