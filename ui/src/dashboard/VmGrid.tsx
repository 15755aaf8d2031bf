// "Virtual Machines": the cards of the rows matching the estate search, in list order.
import type { CSSProperties, ReactElement } from 'react';
import { WorkstationCard } from '../workstations/WorkstationCard';
import type { WorkstationRow as CardRow } from '../workstations/types';
import type { WorkstationRow } from '../workstations/types';
import styles from './VmGrid.module.css';

const STAGGER_MS = 45;
/** From the fifteenth card on, the rest appear together. */
const STAGGERED = 14;

export interface VmGridProps {
  rows: readonly WorkstationRow[];
  search: string;
  onView: (row: WorkstationRow) => void;
}

export function VmGrid({ rows, search, onView }: VmGridProps): ReactElement {
  const term = search.trim();
  return (
    <section className={styles.section} aria-label="Virtual Machines">
      <h2 className={styles.heading}>
        Virtual Machines
        {term !== '' && (
          <span className={styles.count}>
            {' '}
            — {rows.length} {rows.length === 1 ? 'result' : 'results'} for &quot;{term}&quot;
          </span>
        )}
      </h2>
      {rows.length === 0 ? (
        <div className={styles.empty}>
          <p className={styles.emptyTitle}>No VMs found</p>
          {term !== '' && (
            <p className={styles.emptyText}>
              No results match &quot;<b>{term}</b>&quot;
            </p>
          )}
        </div>
      ) : (
        <div className={styles.grid}>
          {rows.map((row, i) => (
            <div
              key={row.id}
              className={styles.cell}
              style={{ '--delay': `${Math.min(i, STAGGERED) * STAGGER_MS}ms` } as CSSProperties}
            >
              {/* The frame's rows are workstation rows; its own declaration is interim and looser on `displays`. */}
              <WorkstationCard row={row as unknown as CardRow} onView={() => onView(row)} />
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
