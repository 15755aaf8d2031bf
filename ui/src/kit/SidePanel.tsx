// SidePanel: a drawer that slides in from the right over a dimmed backdrop; a click on the backdrop,
// Escape or the close button closes it.
//   <SidePanel open={open} title="Manage Jane Doe" width={480} onClose={() => setOpen(false)}>…</SidePanel>
// The title names the panel for assistive technology; the visible header is the caller's.
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { IconButton } from './Button';
import styles from './SidePanel.module.css';

export interface SidePanelProps {
  open: boolean;
  /** The accessible name of the panel. */
  title: string;
  width?: number;
  onClose: () => void;
  children: ReactNode;
}

export function SidePanel({ open, title, width = 460, onClose, children }: SidePanelProps): ReactElement {
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.backdrop} data-testid="side-panel-backdrop" />
        <Dialog.Content
          className={styles.panel}
          style={{ width: `min(${width}px, 100vw)` }}
          aria-describedby={undefined}
        >
          <Dialog.Title className={styles.srOnly}>{title}</Dialog.Title>
          <IconButton
            label="Close"
            icon={<X size={18} />}
            size="sm"
            className={styles.close}
            onClick={onClose}
          />
          {/* Focusable, so a long body with nothing focusable in it still scrolls from the keyboard. */}
          <div className={styles.body} tabIndex={0} role="region" aria-label={title}>
            {children}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
