// The status bell: unread replies and a running break, with a popover that goes to the right tab.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { Popover } from 'radix-ui';
import { Bell } from 'lucide-react';
import { bellLabel, statusItems } from './bell';
import type { TabId } from './search';
import type { BreakRecord } from './types';
import { useNow } from './useNow';
import styles from './Workspace.module.css';

export function StatusBell({
  unread,
  running,
  onGo,
}: {
  unread: number;
  running: BreakRecord | null;
  onGo: (tab: TabId) => void;
}): ReactElement {
  const [open, setOpen] = useState(false);
  const now = useNow(30_000, running !== null);
  const items = statusItems(unread, running, now);
  const urgent = items.filter((i) => i.urgent).length;
  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger className={styles.bell} aria-label={bellLabel(items)}>
        <Bell size={18} aria-hidden="true" />
        {urgent > 0 ? (
          <span className={styles.bellBadge} aria-hidden="true">
            {urgent}
          </span>
        ) : items.length > 0 ? (
          <span className={styles.bellDot} aria-hidden="true" />
        ) : null}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content className={styles.popover} align="end" sideOffset={8} aria-label="Workspace status">
          <h2 className={styles.subTitle}>Workspace status</h2>
          {items.length === 0 ? (
            <p className={styles.muted}>You're all set. Nothing needs your attention.</p>
          ) : (
            <ul className={styles.statusList}>
              {items.map((item) => (
                <li key={item.id}>
                  <button
                    type="button"
                    className={styles.statusItem}
                    onClick={() => {
                      setOpen(false);
                      onGo(item.tab);
                    }}
                  >
                    <span className={item.urgent ? styles.urgentTitle : styles.strong}>{item.title}</span>
                    <span className={styles.muted}>{item.detail}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
