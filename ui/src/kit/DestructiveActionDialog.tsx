// DestructiveActionDialog: confirms a deletion or another action that cannot be undone.
//   <DestructiveActionDialog
//     open={open} title="Delete recordings" confirmLabel="Delete 3 recordings"
//     facts={[{ label: 'Recordings', value: '3' }, { label: 'Size', value: byteSizeText(bytes) }]}
//     description="The files are removed from the service. Local copies stay."
//     confirmPhrase="DELETE"                       // optional: the user types it to enable the button
//     onConfirm={async () => { await deleteRecordings(ids); setOpen(false); }}
//     onClose={() => setOpen(false)} />
// While `onConfirm` runs the dialog cannot be closed; a rejection shows its message inside the dialog.
// The caller closes it on success.
import { useRef, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { AlertDialog } from 'radix-ui';
import { Trash2, TriangleAlert, X } from 'lucide-react';
import { Button, IconButton } from './Button';
import { DialogError } from './DialogError';
import { useDialogAction } from './useDialogAction';
import styles from './Dialog.module.css';
import fieldStyles from './Field.module.css';

export interface Fact {
  label: string;
  value: ReactNode;
}

export interface DestructiveActionDialogProps {
  open: boolean;
  title: string;
  facts?: readonly Fact[];
  description?: ReactNode;
  /** When given, the confirm button stays disabled until this exact text is typed. */
  confirmPhrase?: string;
  confirmLabel: string;
  onConfirm: () => Promise<void> | void;
  onClose: () => void;
}

export const DELETION_FALLBACK = 'The deletion did not complete.';

export function DestructiveActionDialog(props: DestructiveActionDialogProps): ReactElement {
  return (
    <AlertDialog.Root open={props.open}>
      <AlertDialog.Portal>
        <DestructiveBody {...props} />
      </AlertDialog.Portal>
    </AlertDialog.Root>
  );
}

// Lives inside the portal, so its state starts afresh every time the dialog opens.
function DestructiveBody({
  title,
  facts,
  description,
  confirmPhrase,
  confirmLabel,
  onConfirm,
  onClose,
}: DestructiveActionDialogProps): ReactElement {
  const [typed, setTyped] = useState('');
  const { busy, error, close, run } = useDialogAction(DELETION_FALLBACK, onClose);
  const phraseRef = useRef<HTMLInputElement>(null);
  const cancelRef = useRef<HTMLButtonElement>(null);

  const phraseMet = confirmPhrase === undefined || typed.trim() === confirmPhrase;

  async function confirm(): Promise<void> {
    if (phraseMet) await run(onConfirm);
  }

  return (
    <>
      <AlertDialog.Overlay className={styles.overlay} onClick={close} data-testid="dialog-scrim" />
      <AlertDialog.Content
        className={styles.content}
        {...(description === undefined ? { 'aria-describedby': undefined } : {})}
        onEscapeKeyDown={(event) => {
          event.preventDefault();
          close();
        }}
        onOpenAutoFocus={(event) => {
          event.preventDefault();
          (phraseRef.current ?? cancelRef.current)?.focus();
        }}
      >
        <div className={styles.header}>
          <div className={[styles.headerIcon, styles.dangerIcon].join(' ')} aria-hidden="true">
            <TriangleAlert size={20} />
          </div>
          <div className={styles.headerText}>
            <AlertDialog.Title className={styles.title}>{title}</AlertDialog.Title>
          </div>
          <IconButton
            label="Close"
            icon={<X size={18} />}
            size="sm"
            className={styles.close}
            disabled={busy}
            onClick={close}
          />
        </div>
        <div className={styles.body}>
          {facts && facts.length > 0 && (
            <dl className={styles.facts}>
              {facts.map((fact) => (
                <div key={fact.label} style={{ display: 'contents' }}>
                  <dt>{fact.label}</dt>
                  <dd>{fact.value}</dd>
                </div>
              ))}
            </dl>
          )}
          {description !== undefined && (
            <AlertDialog.Description asChild>
              <div>{description}</div>
            </AlertDialog.Description>
          )}
          {confirmPhrase !== undefined && (
            <label className={styles.phrase}>
              <span>
                Type <strong>{confirmPhrase}</strong> to confirm
              </span>
              <input
                ref={phraseRef}
                className={fieldStyles.control}
                value={typed}
                disabled={busy}
                autoComplete="off"
                spellCheck={false}
                onChange={(event) => setTyped(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') void confirm();
                }}
              />
            </label>
          )}
          <DialogError text={error} />
        </div>
        <div className={styles.footer}>
          <Button ref={cancelRef} disabled={busy} onClick={close}>
            Cancel
          </Button>
          <Button
            variant="danger"
            icon={<Trash2 size={16} />}
            busy={busy}
            busyLabel="Deleting…"
            disabled={!phraseMet}
            onClick={() => void confirm()}
          >
            {confirmLabel}
          </Button>
        </div>
      </AlertDialog.Content>
    </>
  );
}
