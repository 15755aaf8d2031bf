// EmptyState: what a list or page shows when there is nothing (or no access, or a load failure).
//   <EmptyState icon={<Monitor size={22} />} title="No VMs enrolled" text="Add a VM to start monitoring."
//               action={<Button variant="primary">Add VM</Button>} />
//   tone="danger" colours the icon for failures and no-access states.
import type { ReactElement, ReactNode } from 'react';
import styles from './EmptyState.module.css';

export interface EmptyStateProps {
  icon?: ReactNode;
  title: ReactNode;
  text?: ReactNode;
  action?: ReactNode;
  tone?: 'neutral' | 'danger';
  compact?: boolean;
  className?: string;
}

export function EmptyState({
  icon,
  title,
  text,
  action,
  tone = 'neutral',
  compact,
  className,
}: EmptyStateProps): ReactElement {
  const classes = [
    styles.empty,
    tone === 'danger' ? styles.danger : '',
    compact ? styles.compact : '',
    className,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <div className={classes}>
      {icon && (
        <div className={styles.icon} aria-hidden="true">
          {icon}
        </div>
      )}
      <p className={styles.title}>{title}</p>
      {text && <p className={styles.text}>{text}</p>}
      {action && <div className={styles.action}>{action}</div>}
    </div>
  );
}
