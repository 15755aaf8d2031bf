// WorkstationCard: one machine on the dashboard: who, which VM, capture state, live figures or
// the reason there are none, and "View" for a connected machine.
//   <WorkstationCard row={row} onView={(r) => openStreamWindow(r)} />
import type { ReactElement } from 'react';
import { Eye, Monitor, TriangleAlert } from 'lucide-react';
import { Button } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { StatusBadge } from './StatusBadge';
import { canViewLive, captureStateLabel, isConnectingStatus, statusColour, statusLabel } from './status';
import type { WorkstationRow, WorkstationStatus } from './types';
import { CARD_THRESHOLDS, usageVerdict } from './usage';
import styles from './WorkstationCard.module.css';

export interface WorkstationCardProps {
  row: WorkstationRow;
  onView: (row: WorkstationRow) => void;
}

const STATUS_LINE: Partial<Record<WorkstationStatus, string>> = {
  agentStopped: 'Agent stopped',
  updateRequired: 'Update required',
  error: 'Agent error',
};

export function WorkstationCard({ row, onView }: WorkstationCardProps): ReactElement {
  const connected = canViewLive(row.status);
  const connecting = isConnectingStatus(row.status);
  const capture = captureStateLabel(row.captureState);
  const classes = [styles.card, connected || connecting ? styles.lift : styles.dimmed].join(' ');

  return (
    <article className={classes} aria-label={`${row.employee} · ${row.vm}`} data-status={row.status}>
      <div className={styles.head}>
        <span className={styles.avatar} aria-hidden="true">
          {row.initials}
        </span>
        <div className={styles.who}>
          <span className={styles.name} title={row.employee}>
            {row.employee}
          </span>
          <span className={styles.dept}>{row.dept}</span>
        </div>
      </div>

      <div className={styles.machine}>
        <span className={styles.vm} title={row.vm}>
          <Monitor size={14} aria-hidden="true" />
          <span className={styles.vmName}>{row.vm}</span>
        </span>
        <StatusBadge status={row.status} />
      </div>
      <div className={styles.captureLine}>
        {capture && (
          <span
            className={[
              styles.capture,
              row.captureState === 'CaptureFailed' ? styles.captureFailed : '',
            ].join(' ')}
            title={row.captureDetail ?? undefined}
          >
            {row.captureState === 'CaptureFailed' && <TriangleAlert size={13} aria-hidden="true" />}
            {capture}
          </span>
        )}
      </div>

      {connected ? (
        <div className={styles.metrics}>
          <Metric name="CPU" value={row.cpu} />
          <Metric name="RAM" value={row.ram} />
          <Metric name="NET" value={row.net} />
          <span className={styles.connection}>{row.netLabel} Connection</span>
        </div>
      ) : connecting ? (
        <div className={[styles.state, styles.connecting].join(' ')}>
          <Spinner size={16} />
          {row.status === 'connecting' ? 'Establishing secure connection…' : 'Reconnecting…'}
        </div>
      ) : (
        <div className={[styles.state, styles[`tone-${statusColour(row.status)}`]].join(' ')}>
          {STATUS_LINE[row.status] ?? `Last seen: ${row.lastSeen}`}
        </div>
      )}

      <Button
        variant={connected ? 'primary' : 'secondary'}
        block
        icon={connected ? <Eye size={16} /> : undefined}
        disabled={!connected}
        onClick={() => onView(row)}
      >
        {connected ? 'View' : statusLabel(row.status)}
      </Button>
    </article>
  );
}

function Metric({ name, value }: { name: string; value: number | null }): ReactElement {
  const usage = usageVerdict(value, CARD_THRESHOLDS);
  return (
    <div className={styles.metric}>
      <span className={styles.metricName}>{name}</span>
      {/* A meter must carry a value; an unreported one is an empty track, and the text beside it
          ("—", "Not reported") says so. */}
      <div
        className={styles.bar}
        {...(usage.measured
          ? {
              role: 'meter',
              'aria-label': name,
              'aria-valuemin': 0,
              'aria-valuemax': 100,
              'aria-valuenow': usage.fill,
              'aria-valuetext': `${usage.text}, ${usage.verdict}`,
            }
          : { 'aria-hidden': true, title: 'Not reported by the agent' })}
      >
        {usage.colour && (
          <div
            className={[styles.fill, styles[usage.colour]].join(' ')}
            style={{ width: `${usage.fill}%` }}
          />
        )}
      </div>
      <span className={styles.value}>{usage.text}</span>
      <span className={[styles.verdict, usage.verdict === 'High' ? styles.verdictHigh : ''].join(' ')}>
        {usage.verdict}
      </span>
    </div>
  );
}
