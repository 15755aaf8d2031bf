// The bell in the top bar and its panel of attention alerts, recomputed whenever the frame's data changes.
import { Bell } from 'lucide-react';
import { Popover } from 'radix-ui';
import { useCallback, useMemo, useState, type ReactElement } from 'react';
import { requestDetails } from '../../workstations/detailsLink';
import { useAttention, useEstate, useLiveStatus, useNavigation } from '../hooks';
import { Hint } from '../Hint';
import { buildAttentionAlerts, type AlertInputs } from './alerts';
import { alertLink, alertSignature, type AlertLink } from './alertLinks';
import { NotificationsPanel } from './NotificationsPanel';
import styles from './NotificationsButton.module.css';

export function NotificationsButton(): ReactElement {
  const estate = useEstate();
  const { rows } = estate;
  const { liveStatus, breakState } = useLiveStatus();
  const { lockedWorkstations, maintenance, pendingInstalls } = useAttention();
  const { allowedSections, goToSection } = useNavigation();
  const [open, setOpen] = useState(false);
  const inputs = useMemo<AlertInputs>(
    () => ({
      rows,
      liveStatus,
      breaks: breakState,
      locked: lockedWorkstations,
      maintenance,
      pendingInstalls,
    }),
    [rows, liveStatus, breakState, lockedWorkstations, maintenance, pendingInstalls],
  );
  const current = useMemo(() => buildAttentionAlerts(inputs), [inputs]);
  // Dismissed for this sign-in, as they read when dismissed: an alert that changes comes back.
  const [dismissed, setDismissed] = useState<ReadonlySet<string>>(() => new Set());
  const alerts = useMemo(
    () => current.filter((alert) => !dismissed.has(alertSignature(alert))),
    [current, dismissed],
  );
  const linkFor = useCallback(
    (alert: (typeof current)[number]) => alertLink(alert, inputs, allowedSections),
    [inputs, allowedSections],
  );
  const follow = useCallback(
    (link: AlertLink): void => {
      setOpen(false);
      goToSection(link.section);
      if (link.details) requestDetails(link.details.id, link.details.tab);
    },
    [goToSection],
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
            linkFor={linkFor}
            onFollow={follow}
            onDismiss={(alert) => setDismissed((old) => new Set(old).add(alertSignature(alert)))}
            dismissedCount={current.length - alerts.length}
          />
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
