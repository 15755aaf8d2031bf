// "Virtual Machines": the cards of the rows matching the estate search, in list order. A large estate's
// cards are drawn a line at a time as they come into view; the cards appear one after another only
// when they are few enough to be drawn all at once.
import { memo, useCallback, useEffect, useRef, useState, type CSSProperties, type ReactElement } from 'react';
import { WorkstationCard } from '../workstations/WorkstationCard';
import type { WorkstationRow as CardRow } from '../workstations/types';
import type { WorkstationRow } from '../workstations/types';
import { useRowKeys } from '../kit/useRowKeys';
import { useVirtualRows, VIRTUAL_FROM } from '../kit/useVirtualRows';
import styles from './VmGrid.module.css';

const STAGGER_MS = 45;
/** From the fifteenth card on, the rest appear together. */
const STAGGERED = 14;
/** The grid's columns: at least 260 pixels each, 16 apart (as in the CSS). */
const MIN_CARD = 260;
const GAP = 16;
const LINE_HEIGHT = 250;

export interface VmGridProps {
  rows: readonly WorkstationRow[];
  search: string;
  onView: (row: WorkstationRow) => void;
}

/** How many cards fit side by side, following the grid's width. */
function useColumns(el: HTMLElement | null): number {
  const [columns, setColumns] = useState(1);
  useEffect(() => {
    if (!el || typeof ResizeObserver !== 'function') return undefined;
    const read = (): void => setColumns(Math.max(1, Math.floor((el.clientWidth + GAP) / (MIN_CARD + GAP))));
    read();
    const observer = new ResizeObserver(read);
    observer.observe(el);
    return () => observer.disconnect();
  }, [el]);
  return columns;
}

export function VmGrid({ rows, search, onView }: VmGridProps): ReactElement {
  const term = search.trim();
  const gridRef = useRef<HTMLDivElement | null>(null);
  const [gridEl, setGridEl] = useState<HTMLDivElement | null>(null);
  const attach = useCallback((el: HTMLDivElement | null): void => {
    gridRef.current = el;
    setGridEl(el);
  }, []);
  const columns = useColumns(gridEl);
  const lines = Math.ceil(rows.length / columns);
  const list = useVirtualRows({
    count: lines,
    estimateSize: LINE_HEIGHT,
    anchor: gridRef,
    overscan: 2,
    from: rows.length >= VIRTUAL_FROM ? 1 : Number.POSITIVE_INFINITY,
  });
  const onKeyDown = useRowKeys({ count: lines, container: gridRef, scrollToIndex: list.scrollToIndex });

  const cell = (row: WorkstationRow, i: number, animate: boolean): ReactElement => (
    <div
      key={row.id}
      role="listitem"
      aria-posinset={i + 1}
      aria-setsize={rows.length}
      className={animate ? styles.appear : undefined}
      style={
        animate ? ({ '--delay': `${Math.min(i, STAGGERED) * STAGGER_MS}ms` } as CSSProperties) : undefined
      }
    >
      <Card row={row} onView={onView} />
    </div>
  );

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
      ) : list.enabled ? (
        // The arrow keys move between the lines of cards.
        <div
          ref={attach}
          role="list"
          style={{ paddingTop: list.before, paddingBottom: list.after }}
          onKeyDown={onKeyDown}
        >
          {list.items.map((item) => (
            <div
              key={item.key}
              role="none"
              data-index={item.index}
              className={`${styles.grid} ${styles.line}`}
            >
              {rows
                .slice(item.index * columns, (item.index + 1) * columns)
                .map((row, j) => cell(row, item.index * columns + j, false))}
            </div>
          ))}
        </div>
      ) : (
        <div ref={attach} role="list" className={styles.grid}>
          {rows.map((row, i) => cell(row, i, true))}
        </div>
      )}
    </section>
  );
}

/** A card re-renders only when its own row changes (a status push touches one row object). */
const Card = memo(function Card({
  row,
  onView,
}: {
  row: WorkstationRow;
  onView: (row: WorkstationRow) => void;
}): ReactElement {
  // The frame's rows are workstation rows; its own declaration is interim and looser on `displays`.
  return <WorkstationCard row={row as unknown as CardRow} onView={() => onView(row)} />;
});
