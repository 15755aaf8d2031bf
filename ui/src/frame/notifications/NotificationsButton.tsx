// The bell in the top bar and its panel of attention alerts, recomputed whenever the frame's data changes.
import { Bell } from 'lucide-react';
import { Popover } from 'radix-ui';
import { useMemo, useState, type ReactElement } from 'react';
import { useAttention, useEstate, useLiveStatus } from '../hooks';
import { Hint } from '../Hint';
import { buildAttentionAlerts } from './alerts';
import { NotificationsPanel } from './NotificationsPanel';
import styles from './NotificationsButton.module.css';

export function NotificationsButton(): ReactElement {
  const estate = useEstate();
  const { rows } = estate;
  const { liveStatus, breakState } = useLiveStatus();
  const { lockedWorkstations, maintenance, pendingInstalls } = useAttention();
  const [open, setOpen] = useState(false);
  const alerts = useMemo(
    () =>
      buildAttentionAlerts({
        rows,
        liveStatus,
        breaks: breakState,
        locked: lockedWorkstations,
        maintenance,
        pendingInstalls,
      }),
    [rows, liveStatus, breakState, lockedWorkstations, maintenance, pendingInstalls],
  );
  const count = alerts.length;
  const label = count === 0 ? 'Notifications' : `${count} ${count === 1 ? 'notification' : 'notifications'}`;

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Hint text={label}>
        <Popover.Trigger asChild>
          <button type="button" className={styles.button} aria-label={label}>
            <Bell size={18} aria-hidden="true" />
            {count > 0 && (
              <span className={styles.badge} aria-hidden="true">
                {count}
              </span>
            )}
          </button>
        </Popover.Trigger>
      </Hint>
      <Popover.Portal>
        <Popover.Content
          align="end"
          sideOffset={8}
          collisionPadding={8}
          className={styles.content}
          aria-label="Notifications"
        >
          <NotificationsPanel
            alerts={alerts}
            rowCount={rows.length}
            listError={estate.error ? estate.error.message : null}
            loading={estate.loading}
          />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
