// The drawer's header: who and which machine, its status (or the override after Disconnect), the
// presence line and the CPU / RAM / NET strip while it is connected.
import type { ReactElement } from 'react';
import { PlugZap } from 'lucide-react';
import { Button } from '../kit/Button';
import { StatusBadge } from '../workstations/StatusBadge';
import type { WorkstationRow } from '../workstations/types';
import { CARD_THRESHOLDS, usageVerdict } from '../workstations/usage';
import { isLiveMonitoringActive } from '../workstations/usePresence';
import type { DrawerState } from './useDrawerState';
import styles from './WorkstationDrawer.module.css';

export function DrawerHeader({
  row,
  state,
  superAdmin,
}: {
  row: WorkstationRow;
  state: DrawerState;
  superAdmin: boolean;
}): ReactElement {
  const { record, failed } = state.presence;
  const connected = row.status === 'connected';
  return (
    <div className={styles.header}>
      <div className={styles.identity}>
        <span className={styles.avatar} aria-hidden="true">
          {row.initials}
        </span>
        <div className={styles.who}>
          <div className={styles.employee}>{row.employee}</div>
          <div className={styles.muted}>
            {row.dept} · {row.email}
          </div>
          <div className={styles.statusLine}>
            <StatusBadge status={state.shownStatus} />
            <span> · {row.vm}</span>
          </div>
        </div>
        {superAdmin && (
          <span title={`Force this machine's agent offline now (POST /api/vms/${row.id}/disconnect)`}>
            <Button
              edits
              size="sm"
              className={styles.dangerText}
              icon={<PlugZap size={14} />}
              busy={state.disconnecting}
              busyLabel="Disconnecting…"
              disabled={state.shownStatus === 'offline'}
              onClick={() => void state.disconnect()}
            >
              Disconnect
            </Button>
          </span>
        )}
      </div>
      {connected && (
        <>
          {record ? (
            <div className={styles.presence} data-live={isLiveMonitoringActive(record) || undefined}>
              <span className={styles.presenceDot} aria-hidden="true" />
              <span>
                {isLiveMonitoringActive(record) ? 'Live Monitoring Active' : 'Monitoring System Active'}
              </span>
              {record.activeViewerCount > 0 && (
                <span className={styles.viewers}>
                  {record.activeViewerCount} {record.activeViewerCount === 1 ? 'viewer' : 'viewers'}
                </span>
              )}
            </div>
          ) : failed ? (
            <div className={styles.presenceUnknown}>
              Viewing state unavailable — could not reach the presence endpoint.
            </div>
          ) : null}
          <div className={styles.strip}>
            <Figure label="CPU" value={row.cpu} />
            <Figure label="RAM" value={row.ram} />
            <Figure label="NET" value={row.net} />
          </div>
        </>
      )}
    </div>
  );
}

function Figure({ label, value }: { label: string; value: number | null }): ReactElement {
  const u = usageVerdict(value, CARD_THRESHOLDS);
  return (
    <div className={styles.figure}>
      <span className={styles.figureLabel}>{label}</span>
      <span className={styles.figureValue} data-colour={u.colour ?? undefined}>
        {u.text}
      </span>
    </div>
  );
}
