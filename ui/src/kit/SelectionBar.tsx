// SelectionBar: bulk actions for the selected rows; sticks to the bottom of the page while
// at least one row is selected.
//   <SelectionBar count={ids.size} noun="recording" bytes={selectedBytes}
//                 onClear={() => setIds(new Set())} onDeleteSelected={() => setConfirming(true)} />
//   actions={<Button …>Export</Button>} replaces the red "Delete selected" button; `extra` adds controls.
import type { ReactElement, ReactNode } from 'react';
import { Trash2, X } from 'lucide-react';
import { Button } from './Button';
import { byteSizeText } from './formats';
import styles from './SelectionBar.module.css';

export interface SelectionBarProps {
  count: number;
  /** Singular noun; "s" is added unless the count is 1. */
  noun: string;
  /** Total size of the selection in bytes, shown after the count when given. */
  bytes?: number | null;
  extra?: ReactNode;
  actions?: ReactNode;
  onClear: () => void;
  onDeleteSelected?: () => void;
  busy?: boolean;
  className?: string;
}

/** "1 recording selected", "3 recordings selected". */
export function selectionCountText(count: number, noun: string): string {
  return `${count} ${noun}${count === 1 ? '' : 's'} selected`;
}

export function SelectionBar({
  count,
  noun,
  bytes,
  extra,
  actions,
  onClear,
  onDeleteSelected,
  busy = false,
  className,
}: SelectionBarProps): ReactElement | null {
  if (count < 1) return null;
  return (
    <div role="region" aria-label="Selection" className={[styles.bar, className].filter(Boolean).join(' ')}>
      <span className={styles.count}>
        <span className={styles.countDot} aria-hidden="true" />
        <span>
          {selectionCountText(count, noun)}
          {bytes !== undefined && bytes !== null && (
            <span className={styles.size}> · {byteSizeText(bytes)}</span>
          )}
        </span>
      </span>
      {extra !== undefined && <div className={styles.extra}>{extra}</div>}
      <div className={styles.actions}>
        <Button variant="ghost" size="sm" icon={<X size={14} />} disabled={busy} onClick={onClear}>
          Clear
        </Button>
        {actions ??
          (onDeleteSelected && (
            <Button
              variant="danger"
              size="sm"
              icon={<Trash2 size={14} />}
              disabled={busy}
              onClick={onDeleteSelected}
            >
              Delete selected
            </Button>
          ))}
      </div>
    </div>
  );
}
