// The monitoring history of one workstation, seen from the Employees page.
import { useMemo } from 'react';
import type { ReactElement } from 'react';
import { ShieldCheck } from 'lucide-react';
import { loadAuditEvents } from '../audit/api';
import { eventTypeLabel } from '../audit/eventTypes';
import type { AuditList } from '../audit/types';
import { Badge } from '../kit/Badge';
import { SidePanel } from '../kit/SidePanel';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { StatusBadge } from '../workstations/StatusBadge';
import type { WorkstationRow } from '../workstations/types';
import styles from './Employees.module.css';

export interface ActivityDrawerProps {
  row: WorkstationRow | null;
  onClose: () => void;
}

export function ActivityDrawer({ row, onClose }: ActivityDrawerProps): ReactElement {
  return (
    <SidePanel open={row !== null} title={row ? `Activity of ${row.employee}` : 'Activity'} onClose={onClose}>
      {row && <ActivityBody key={row.id} row={row} />}
    </SidePanel>
  );
}

function ActivityBody({ row }: { row: WorkstationRow }): ReactElement {
  const load = useMemo(() => () => loadAuditEvents({ virtualMachineId: row.id, pageSize: 25 }), [row.id]);
  const { data, loading, error } = useGuardedLoad<AuditList>(load, 'Could not load activity');
  const events = data?.items ?? [];
  const sessions = events.filter((e) => e.eventType === 'StreamAuthorized').length;
  const denied = events.filter((e) => e.eventType === 'StreamDenied' || e.result !== 'Success').length;

  return (
    <>
      <header className={styles.drawerHeader}>
        <span className={styles.avatarLarge} aria-hidden="true">
          {row.initials}
        </span>
        <div className={styles.drawerWho}>
          <h2 className={styles.drawerName}>{row.employee}</h2>
          <span className={styles.muted}>
            {row.dept} · {row.email}
          </span>
          <div className={styles.chips}>
            <StatusBadge status={row.status} />
            <Badge tone="neutral">{row.vm}</Badge>
          </div>
        </div>
      </header>

      <dl className={styles.figures}>
        <div>
          <dt>Sessions Started</dt>
          <dd>{loading ? '…' : sessions}</dd>
        </div>
        <div>
          <dt>Denied Attempts</dt>
          <dd>{loading ? '…' : denied}</dd>
        </div>
        <div>
          <dt>Last Seen</dt>
          <dd>{row.lastSeen}</dd>
        </div>
      </dl>

      <section className={styles.drawerSection} aria-labelledby="monitoring-history">
        <h3 id="monitoring-history" className={styles.caption}>
          MONITORING HISTORY
        </h3>
        {loading ? (
          <p role="status" className={styles.muted}>
            Loading activity…
          </p>
        ) : error ? (
          <div role="alert" className={styles.historyError}>
            <p className={styles.emptyTitle}>Could not load activity</p>
            <p>{error}</p>
            <p className={styles.muted}>This is not the same as &quot;no sessions recorded&quot;.</p>
          </div>
        ) : events.length === 0 ? (
          <div>
            <p className={styles.emptyTitle}>No monitoring sessions recorded</p>
            <p className={styles.muted}>Activity will appear here once a session is started</p>
          </div>
        ) : (
          <ul className={styles.history}>
            {events.map((e) => {
              const at = new Date(e.utcTimestamp);
              const ok = e.result === 'Success';
              return (
                <li key={e.id} className={ok ? styles.event : `${styles.event} ${styles.eventFailed}`}>
                  <div className={styles.eventTop}>
                    <span className={styles.name}>
                      {e.eventType ? eventTypeLabel(e.eventType) || e.eventType : 'Event'}
                    </span>
                    <Badge tone={ok ? 'success' : 'danger'} className={ok ? undefined : styles.failedResult}>
                      {e.result}
                    </Badge>
                  </div>
                  <dl className={styles.eventFacts}>
                    <div>
                      <dt>TIME</dt>
                      <dd>{at.toLocaleTimeString()}</dd>
                    </div>
                    <div>
                      <dt>DATE</dt>
                      <dd>{at.toLocaleDateString()}</dd>
                    </div>
                    <div>
                      <dt>SOURCE</dt>
                      <dd>{e.sourceAddress || '—'}</dd>
                    </div>
                  </dl>
                </li>
              );
            })}
          </ul>
        )}
      </section>
      <p className={styles.footNote}>
        <ShieldCheck size={14} aria-hidden="true" /> All monitoring sessions are logged and audited
      </p>
    </>
  );
}
