// The modal shell that ConfirmDialog and FormDialog share: a scrim, and content that closes on Escape or
// a click outside only through the caller's `onClose` (which refuses while an action runs).
// The body goes inside the portal so its state starts afresh every time the dialog opens:
//   <ModalDialog open={open}><MyBody … /></ModalDialog>
//   function MyBody() { return <ModalContent onClose={close}>…</ModalContent>; }
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import styles from './Dialog.module.css';

export function ModalDialog({ open, children }: { open: boolean; children: ReactNode }): ReactElement {
  return (
    <Dialog.Root open={open}>
      <Dialog.Portal>{children}</Dialog.Portal>
    </Dialog.Root>
  );
}

export interface ModalContentProps {
  onClose: () => void;
  /** Whether the content holds a Dialog.Description; without one the content is described by nothing. */
  described?: boolean;
  wide?: boolean;
  children: ReactNode;
}

export function ModalContent({
  onClose,
  described = false,
  wide = false,
  children,
}: ModalContentProps): ReactElement {
  return (
    <>
      <Dialog.Overlay className={styles.overlay} />
      <Dialog.Content
        className={wide ? [styles.content, styles.wide].join(' ') : styles.content}
        {...(described ? {} : { 'aria-describedby': undefined })}
        onEscapeKeyDown={(event) => {
          event.preventDefault();
          onClose();
        }}
        onPointerDownOutside={(event) => {
          event.preventDefault();
          onClose();
        }}
        onInteractOutside={(event) => event.preventDefault()}
      >
        {children}
      </Dialog.Content>
    </>
  );
}
