// The sidebar as a drawer for narrow windows: slides in over a dimmed backdrop; the backdrop and
// Escape close it (the dialog primitive also keeps focus inside while it is open).
import { Dialog } from 'radix-ui';
import type { ReactElement, ReactNode } from 'react';
import styles from './NavDrawer.module.css';

export interface NavDrawerProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  children: ReactNode;
}

export function NavDrawer({ open, onOpenChange, children }: NavDrawerProps): ReactElement {
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className={styles.backdrop} data-testid="nav-backdrop" />
        <Dialog.Content className={styles.drawer} aria-describedby={undefined}>
          <Dialog.Title className="ov-visually-hidden">Navigation</Dialog.Title>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
