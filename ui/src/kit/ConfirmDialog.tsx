// ConfirmDialog: asks before an action that is not a deletion (or a deletion with its own wording).
//   <ConfirmDialog open={open} title="Unlock workstation" subject="WS-014 · Jane Doe"
//     body="The employee can sign in again at once." tone="primary" icon={<LockOpen size={16} />}
//     confirmLabel="Unlock" busyLabel="Unlocking…"
//     onConfirm={() => unlockWorkstation(id)} onConfirmed={() => { setOpen(false); reload(); }}
//     onClose={() => setOpen(false)} />
// While `onConfirm` runs the dialog cannot be closed; a rejection shows its message inside the dialog.
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { CircleHelp, TriangleAlert } from 'lucide-react';
import { Button } from './Button';
import { DialogError } from './DialogError';
import { ModalContent, ModalDialog } from './ModalDialog';
import { useDialogAction } from './useDialogAction';
import styles from './Dialog.module.css';

export interface ConfirmDialogProps {
  open: boolean;
  title: string;
  subject?: ReactNode;
  body?: ReactNode;
  tone?: 'primary' | 'danger';
  icon?: ReactNode;
  confirmLabel: string;
  busyLabel: string;
  onConfirm: () => Promise<void> | void;
  onConfirmed: () => void;
  onClose: () => void;
}

export const CONFIRM_FALLBACK = 'Action failed.';

export function ConfirmDialog(props: ConfirmDialogProps): ReactElement {
  return (
    <ModalDialog open={props.open}>
      <ConfirmBody {...props} />
    </ModalDialog>
  );
}

function ConfirmBody({
  title,
  subject,
  body,
  tone = 'primary',
  icon,
  confirmLabel,
  busyLabel,
  onConfirm,
  onConfirmed,
  onClose,
}: ConfirmDialogProps): ReactElement {
  const { busy, error, close, run } = useDialogAction(CONFIRM_FALLBACK, onClose);

  async function confirm(): Promise<void> {
    if (await run(onConfirm)) onConfirmed();
  }

  const danger = tone === 'danger';
  return (
    <ModalContent onClose={close} described={body !== undefined}>
      <div className={styles.header}>
        <div className={[styles.headerIcon, danger ? styles.dangerIcon : ''].join(' ')} aria-hidden="true">
          {danger ? <TriangleAlert size={20} /> : <CircleHelp size={20} />}
        </div>
        <div className={styles.headerText}>
          <Dialog.Title className={styles.title}>{title}</Dialog.Title>
          {subject !== undefined && <p className={styles.subject}>{subject}</p>}
        </div>
      </div>
      <div className={styles.body}>
        {body !== undefined && (
          <Dialog.Description asChild>
            <div>{body}</div>
          </Dialog.Description>
        )}
        <DialogError text={error} />
      </div>
      <div className={styles.footer}>
        <Button disabled={busy} onClick={close}>
          Cancel
        </Button>
        <Button
          variant={danger ? 'danger' : 'primary'}
          icon={icon}
          busy={busy}
          busyLabel={busyLabel}
          onClick={() => void confirm()}
        >
          {confirmLabel}
        </Button>
      </div>
    </ModalContent>
  );
}
