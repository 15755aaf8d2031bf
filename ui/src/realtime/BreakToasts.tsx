// The break toasts, stacked in the top right corner above everything.
import { AlertTriangle, Clock, X } from 'lucide-react';
import type { ReactElement } from 'react';
import type { BreakToast } from './types';
import styles from './BreakToasts.module.css';

export interface BreakToastsProps {
  toasts: readonly BreakToast[];
  onDismiss: (id: number) => void;
}

export function BreakToasts({ toasts, onDismiss }: BreakToastsProps): ReactElement {
  // The live region stays mounted while empty so that screen readers hear the first toast too.
  return (
    <div className={styles.stack} role="status" aria-live="polite">
      {toasts.map((toast) => {
        const overstay = toast.kind === 'Overstay';
        return (
          <div key={toast.id} className={`${styles.toast} ${overstay ? styles.overstay : styles.started}`}>
            <span className={styles.icon} aria-hidden="true">
              {overstay ? <AlertTriangle size={18} /> : <Clock size={18} />}
            </span>
            <div className={styles.text}>
              <p className={styles.title}>{toast.title}</p>
              <p className={styles.body}>{toast.body}</p>
            </div>
            <button
              type="button"
              className={styles.dismiss}
              aria-label="Dismiss notification"
              onClick={() => onDismiss(toast.id)}
            >
              <X size={16} />
            </button>
          </div>
        );
      })}
    </div>
  );
}
