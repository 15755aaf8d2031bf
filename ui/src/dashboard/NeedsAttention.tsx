// The machines in error, with a stopped agent or needing an update: the first six, each opening the
// machine's drawer (where the administrator may open it).
import type { ReactElement } from 'react';
import { statusColour, statusLabel } from '../workstations/status';
import type { WorkstationRow } from '../workstations/types';
import { needsAttention } from './figures';
import { firstRows } from '../workstations/tally';
import styles from './NeedsAttention.module.css';
import surfaces from '../kit/surfaces.module.css';

const SHOWN = 6;

export interface NeedsAttentionProps {
  rows: readonly WorkstationRow[];
  /** How many rows need attention (the dashboard's figure); only the first six are looked for. */
  count: number;
  stillConnecting: number;
  /** Opens the machine's drawer; null where the administrator has no Virtual Machines page. */
  onOpen: ((row: WorkstationRow) => void) | null;
}

export function NeedsAttention({ rows, count, stillConnecting, onOpen }: NeedsAttentionProps): ReactElement {
  const troubled = firstRows(rows, (row) => needsAttention(row.status), SHOWN);
  let quiet = 'All systems healthy — nothing needs review.';
  if (stillConnecting > 0) {
    quiet = `Nothing needs review — but ${stillConnecting}${
      stillConnecting === 1 ? ' machine is still connecting.' : ' machines are still connecting.'
    }`;
  }
  return (
    <section className={`${surfaces.glassCard} ${styles.panel}`} aria-label="Needs attention">
      <div className={styles.header}>
        <h3 className={styles.heading}>Needs attention</h3>
        <span className={`${styles.chip} ${count > 0 ? styles.bad : styles.good}`}>{count}</span>
      </div>
      {troubled.length === 0 ? (
        <p className={styles.quiet}>{quiet}</p>
      ) : (
        <ul className={styles.list}>
          {troubled.map((row) => (
            <li key={row.id}>
              {onOpen ? (
                <button
                  type="button"
                  className={styles.item}
                  title="Open this machine's details"
                  onClick={() => onOpen(row)}
                >
                  <ItemText row={row} />
                </button>
              ) : (
                <div className={styles.item}>
                  <ItemText row={row} />
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function ItemText({ row }: { row: WorkstationRow }): ReactElement {
  return (
    <>
      <span className={`${styles.dot} ${styles[statusColour(row.status)]}`} aria-hidden="true" />
      <span className={styles.names}>
        <span className={styles.vm}>{row.vm}</span>
        <span className={styles.employee}>{row.employee || 'Unassigned'}</span>
      </span>
      <span className={`${styles.status} ${styles[statusColour(row.status)]}`}>
        {statusLabel(row.status)}
      </span>
    </>
  );
}
