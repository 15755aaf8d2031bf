// The two actions on a violation: clear (or unfreeze a lockout) and the auto-release timer. Both keep
// the dialog open on failure, saying so when the machine stays locked.
import { useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Dialog } from 'radix-ui';
import { LockOpen, Timer, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { failureText } from '../kit/failure';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { useDialogAction } from '../kit/useDialogAction';
import { clearSecurityViolation, setLockTimer } from './api';
import type { SecurityViolation } from './types';
import { AUTO_RELEASE_CHOICES } from './violations';
import dialogStyles from '../kit/Dialog.module.css';
import styles from './SecurityCenter.module.css';

const STILL_LOCKED = ' The machine is still locked.';

/** Runs `action`, turning a failure into its text plus the still-locked note where it applies. */
async function withLockNote(action: () => Promise<void>, fallback: string, locked: boolean): Promise<void> {
  try {
    await action();
  } catch (caught) {
    throw new Error(failureText(caught, fallback) + (locked ? STILL_LOCKED : ''));
  }
}

interface ShellProps {
  title: string;
  icon: ReactNode;
  question: string;
  busy: boolean;
  error: string | null;
  onClose: () => void;
  children: ReactNode;
  footer: ReactNode;
}

function DialogShell({
  title,
  icon,
  question,
  busy,
  error,
  onClose,
  children,
  footer,
}: ShellProps): ReactElement {
  return (
    <ModalContent onClose={onClose} described>
      <div className={dialogStyles.header}>
        <div className={dialogStyles.headerIcon} aria-hidden="true">
          {icon}
        </div>
        <div className={dialogStyles.headerText}>
          <Dialog.Title className={dialogStyles.title}>{title}</Dialog.Title>
          <p className={dialogStyles.subject}>{question}</p>
        </div>
        <IconButton
          label="Close"
          icon={<X size={18} />}
          size="sm"
          className={dialogStyles.close}
          disabled={busy}
          onClick={onClose}
        />
      </div>
      <div className={dialogStyles.body}>
        {children}
        <DialogError text={error} />
      </div>
      <div className={dialogStyles.footer}>{footer}</div>
    </ModalContent>
  );
}

export interface ViolationDialogProps {
  violation: SecurityViolation | null;
  onDone: () => void;
  onClose: () => void;
}

export function ClearViolationDialog({ violation, onDone, onClose }: ViolationDialogProps): ReactElement {
  return (
    <ModalDialog open={violation !== null}>
      {violation && <ClearBody violation={violation} onDone={onDone} onClose={onClose} />}
    </ModalDialog>
  );
}

function ClearBody({
  violation,
  onDone,
  onClose,
}: { violation: SecurityViolation } & Omit<ViolationDialogProps, 'violation'>): ReactElement {
  const action = useDialogAction('Failed to clear the violation.', onClose);
  const locked = violation.lockoutInEffect;
  const words = locked
    ? {
        title: 'Unfreeze this machine',
        question: "Release this machine's lockout now?",
        text: 'This lifts the full-screen lockout right away, so the employee regains access to their machine immediately.',
        button: 'Unfreeze',
        busy: 'Unfreezing…',
      }
    : {
        title: 'Clear violation',
        question: 'Clear this violation?',
        text: 'This marks the violation cleared. It stays in the history and can be reviewed later.',
        button: 'Clear',
        busy: 'Clearing…',
      };

  async function confirm(): Promise<void> {
    const ok = await action.run(() =>
      withLockNote(() => clearSecurityViolation(violation.id), 'Failed to clear the violation.', locked),
    );
    if (ok) onDone();
  }

  return (
    <DialogShell
      title={words.title}
      icon={<LockOpen size={20} />}
      question={words.question}
      busy={action.busy}
      error={action.error}
      onClose={action.close}
      footer={
        <>
          <Button disabled={action.busy} onClick={action.close}>
            Cancel
          </Button>
          <Button variant="primary" busy={action.busy} busyLabel={words.busy} onClick={() => void confirm()}>
            {words.button}
          </Button>
        </>
      }
    >
      <Dialog.Description>{words.text}</Dialog.Description>
    </DialogShell>
  );
}

export function LockTimerDialog({ violation, onDone, onClose }: ViolationDialogProps): ReactElement {
  return (
    <ModalDialog open={violation !== null}>
      {violation && <TimerBody violation={violation} onDone={onDone} onClose={onClose} />}
    </ModalDialog>
  );
}

function TimerBody({
  violation,
  onDone,
  onClose,
}: { violation: SecurityViolation } & Omit<ViolationDialogProps, 'violation'>): ReactElement {
  const action = useDialogAction('Failed to set the auto-release timer.', onClose);
  // A fresh body each time the dialog opens, so the choice starts at one hour every time.
  const [minutes, setMinutes] = useState(60);

  async function confirm(): Promise<void> {
    const ok = await action.run(() =>
      withLockNote(() => setLockTimer(violation.id, minutes), 'Failed to set the auto-release timer.', true),
    );
    if (ok) onDone();
  }

  return (
    <DialogShell
      title="Put a timer"
      icon={<Timer size={20} />}
      question="Auto-release this machine's lockout after…"
      busy={action.busy}
      error={action.error}
      onClose={action.close}
      footer={
        <>
          <Button disabled={action.busy} onClick={action.close}>
            Cancel
          </Button>
          <Button
            variant="primary"
            busy={action.busy}
            busyLabel="Setting timer…"
            onClick={() => void confirm()}
          >
            Set timer
          </Button>
        </>
      }
    >
      <div role="radiogroup" aria-label="Auto-release after" className={styles.choices}>
        {AUTO_RELEASE_CHOICES.map((choice) => (
          <button
            key={choice.minutes}
            type="button"
            role="radio"
            aria-checked={minutes === choice.minutes}
            className={[styles.choice, minutes === choice.minutes ? styles.choiceOn : ''].join(' ')}
            disabled={action.busy}
            onClick={() => setMinutes(choice.minutes)}
          >
            {choice.label}
          </button>
        ))}
      </div>
      <Dialog.Description>
        The employee keeps the lock until then, and it releases on its own — you do not have to come back. The
        countdown runs on the server, so it holds through a restart and is not affected by anything the
        employee does to their machine. You can still Unfreeze early at any time.
      </Dialog.Description>
    </DialogShell>
  );
}
