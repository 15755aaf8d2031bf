// The tabs view: a personal set of machines kept open as tabs (remembered in local storage), one of
// them watched large. Switching tabs ends the previous tile, and so its viewing session.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { DropdownMenu } from 'radix-ui';
import { Plus, X } from 'lucide-react';
import type { WorkstationRow } from '../workstations/types';
import { statusColour, statusLabel } from '../workstations/status';
import { LiveTile } from './LiveTile';
import { activeAfter, readOpenTabs, repairOpenTabs, withOpened, writeOpenTabs } from './openTabs';
import styles from './TabsView.module.css';

export interface TabsViewProps {
  rows: readonly WorkstationRow[];
  onOpenStream: (row: WorkstationRow) => void;
}

export function TabsView({ rows, onOpenStream }: TabsViewProps): ReactElement {
  const [stored, setStored] = useState<readonly string[]>(() => readOpenTabs());
  const [active, setActive] = useState<string | null>(null);
  const [menuOpen, setMenuOpen] = useState(false);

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
    setMenuOpen(false);
  };
  const close = (id: string): void => {
    const next = openIds.filter((x) => x !== id);
    change(next);
    if (shownActive === id) setActive(next[0] ?? null);
  };

  const closed = rows.filter((r) => !openIds.includes(r.id));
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
        {closed.length > 0 && (
          <DropdownMenu.Root open={menuOpen} onOpenChange={setMenuOpen} modal={false}>
            <DropdownMenu.Trigger className={styles.openVm}>
              <Plus size={14} aria-hidden="true" />
              Open VM
            </DropdownMenu.Trigger>
            <DropdownMenu.Portal>
              <DropdownMenu.Content className={styles.menu} align="start" sideOffset={6}>
                {closed.map((row) => (
                  <DropdownMenu.Item key={row.id} className={styles.item} onSelect={() => open(row.id)}>
                    <span className={styles.dot} data-colour={statusColour(row.status)} aria-hidden="true" />
                    <span className={styles.itemName}>{row.vm}</span>
                    <span className={styles.itemEmployee}>{row.employee}</span>
                  </DropdownMenu.Item>
                ))}
              </DropdownMenu.Content>
            </DropdownMenu.Portal>
          </DropdownMenu.Root>
        )}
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
