// The "EMPLOYEES" card of the media pages: every workstation matching the top bar's search, one row
// each; only the rows on screen are drawn, so an estate of thousands scrolls smoothly.
import { useRef } from 'react';
import type { ReactElement } from 'react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { statusColour, statusLabel } from '../workstations/status';
import type { WorkstationRow } from '../workstations/types';
import styles from './Employees.module.css';

export interface EmployeeColumnProps {
  rows: readonly WorkstationRow[];
  selectedId: string | null;
  onSelect: (row: WorkstationRow) => void;
}

const ROW_HEIGHT = 56;

/** A row matches when the trimmed search is empty or inside its employee, department or machine name. */
export function matchesSearch(row: WorkstationRow, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (!needle) return true;
  return [row.employee, row.dept, row.vm].some((text) => text.toLowerCase().includes(needle));
}

export function EmployeeColumn({ rows, selectedId, onSelect }: EmployeeColumnProps): ReactElement {
  const scroller = useRef<HTMLDivElement>(null);
  const list = useVirtualizer({
    count: rows.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 8,
    // Without layout (tests) every row is drawn rather than none.
    initialRect: { width: 300, height: 560 },
  });
  return (
    <section className={styles.card} aria-label="Employees">
      <div className={styles.head}>
        <span className={styles.caption}>EMPLOYEES</span>
        <span className={styles.count}>{rows.length.toLocaleString()}</span>
      </div>
      {rows.length === 0 ? (
        <p className={styles.none}>No employees match the search</p>
      ) : (
        <div ref={scroller} className={styles.scroller}>
          <ul
            className={styles.list}
            style={{ height: list.getTotalSize() }}
            aria-label="Employees"
            role="listbox"
          >
            {list.getVirtualItems().map((item) => {
              const row = rows[item.index]!;
              const selected = row.id === selectedId;
              return (
                <li
                  key={row.id}
                  role="option"
                  aria-selected={selected}
                  aria-posinset={item.index + 1}
                  aria-setsize={rows.length}
                  tabIndex={selected ? 0 : -1}
                  className={[styles.row, selected ? styles.selected : ''].join(' ')}
                  style={{ transform: `translateY(${item.start}px)` }}
                  onClick={() => onSelect(row)}
                  onKeyDown={(event) => {
                    const to =
                      event.key === 'ArrowDown'
                        ? item.index + 1
                        : event.key === 'ArrowUp'
                          ? item.index - 1
                          : -1;
                    if (event.key === 'Enter' || event.key === ' ') {
                      event.preventDefault();
                      onSelect(row);
                    } else if (to >= 0 && to < rows.length) {
                      event.preventDefault();
                      onSelect(rows[to]!);
                      list.scrollToIndex(to);
                      requestAnimationFrame(() =>
                        scroller.current?.querySelector<HTMLElement>(`[aria-posinset="${to + 1}"]`)?.focus(),
                      );
                    }
                  }}
                >
                  <span className={styles.avatar} aria-hidden="true">
                    {row.initials}
                  </span>
                  <span className={styles.text}>
                    <span className={styles.name}>{row.employee}</span>
                    <span className={styles.sub}>
                      {row.vm} · {row.dept}
                    </span>
                  </span>
                  <span
                    className={[styles.dot, styles[statusColour(row.status)]].join(' ')}
                    role="img"
                    aria-label={statusLabel(row.status)}
                  />
                </li>
              );
            })}
          </ul>
        </div>
      )}
    </section>
  );
}
