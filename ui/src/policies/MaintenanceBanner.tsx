// The red strip shown while the edited switches have maintenance mode on.
import type { ReactElement } from 'react';
import { Wrench } from 'lucide-react';
import styles from './Policies.module.css';

export function MaintenanceBanner({ compact = false }: { compact?: boolean }): ReactElement {
  return (
    <div role="status" className={[styles.maintenance, compact ? styles.maintenanceCompact : ''].join(' ')}>
      <Wrench size={compact ? 14 : 18} aria-hidden="true" />
      <span>
        <strong>Maintenance mode ON — protection suspended.</strong> Any tamper lock is released and new ones
        are suppressed for this scope. Turn it OFF to resume Anti-Tamper.
      </span>
    </div>
  );
}
