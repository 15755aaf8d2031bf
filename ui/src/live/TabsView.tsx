// The tabs view: a personal set of machines kept open as tabs (remembered in local storage), one of
// them watched large. Switching tabs ends the previous tile, and so its viewing session.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { X } from 'lucide-react';
import type { WorkstationRow } from '../workstations/types';
import { statusColour, statusLabel } from '../workstations/status';
import { LiveTile } from './LiveTile';
import { OpenVmMenu } from './OpenVmMenu';
import { activeAfter, readOpenTabs, repairOpenTabs, withOpened, writeOpenTabs } from './openTabs';
import styles from './TabsView.module.css';

export interface TabsViewProps {
  rows: readonly WorkstationRow[];
  onOpenStream: (row: WorkstationRow) => void;
}

export function TabsView({ rows, onOpenStream }: TabsViewProps): ReactElement {
  const [stored, setStored] = useState<readonly string[]>(() => readOpenTabs());
  const [active, setActive] = useState<string | null>(null);

  const knownIds = useMemo(() => rows.map((r) => r.id), [rows]);
  const openIds = repairOpenTabs(stored, knownIds);
  const byId = useMemo(() => new Map(rows.map((r) => [r.id, r])), [rows]);
  const shownActive = activeAfter(active, openIds);

  const change = (next: readonly string[]): void => {
    setStored(next);
    writeOpenTabs(next);
  };
  // Machines that are gone leave the remembered list once the list has loaded.
  useEffect(() => {
    if (openIds !== stored) change(openIds);
  }, [openIds, stored]);

  const open = (id: string): void => {
    change(withOpened(openIds, id));
    setActive(id);
  };
  const close = (id: string): void => {
    const next = openIds.filter((x) => x !== id);
    change(next);
    if (shownActive === id) setActive(next[0] ?? null);
  };

  const closed = useMemo(() => {
    const opened = new Set(openIds);
    return rows.filter((r) => !opened.has(r.id));
  }, [rows, openIds]);
  const activeRow = shownActive ? byId.get(shownActive) : undefined;

  return (
    <div className={styles.tabs}>
      <div className={styles.chips} role="group" aria-label="Open VMs">
        {openIds.map((id) => {
          const row = byId.get(id);
          const selected = id === shownActive;
          return (
            <div key={id} className={styles.chip} data-active={selected || undefined}>
              <button
                type="button"
                aria-pressed={selected}
                data-chip
                className={styles.chipButton}
                title={row ? statusLabel(row.status) : undefined}
                onClick={() => setActive(id)}
              >
                {row && (
                  <span className={styles.dot} data-colour={statusColour(row.status)} aria-hidden="true" />
                )}
                {row?.vm ?? id}
              </button>
              <button
                type="button"
                className={styles.close}
                aria-label={`Close ${row?.vm ?? id}`}
                onClick={() => close(id)}
              >
                <X size={14} aria-hidden="true" />
              </button>
            </div>
          );
        })}
        {closed.length > 0 && <OpenVmMenu rows={closed} onOpen={open} />}
      </div>

      {activeRow ? (
        <div className={styles.stage}>
          <LiveTile key={activeRow.id} row={activeRow} large onOpenStream={onOpenStream} />
        </div>
      ) : openIds.length === 0 ? (
        <div className={styles.empty}>
          <p className={styles.emptyTitle}>No VMs open</p>
          <p>Use “Open VM” to add machines as tabs.</p>
        </div>
      ) : null}
    </div>
  );
}
