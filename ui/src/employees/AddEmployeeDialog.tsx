// "Add employee": a portal login for a worker on one machine, then the hand-over of its temporary password.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { UserPlus, X } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { Select, TextField } from '../kit/Field';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { failureText } from '../kit/failure';
import type { WorkstationRow } from '../workstations/types';
import dialogStyles from '../kit/Dialog.module.css';
import { createEmployeeAccount } from './api';
import { PasswordHandOverBox } from './PasswordHandOverBox';
import type { PasswordHandOver } from './types';
import styles from './Employees.module.css';

export const REQUIRED_TEXT = 'Name, email and a machine are all required.';

export interface AddEmployeeDialogProps {
  open: boolean;
  rows: readonly WorkstationRow[];
  onCreated: () => void;
  onClose: () => void;
}

export function AddEmployeeDialog(props: AddEmployeeDialogProps): ReactElement {
  return (
    <ModalDialog open={props.open}>
      <AddEmployeeBody {...props} />
    </ModalDialog>
  );
}

function AddEmployeeBody({ rows, onCreated, onClose }: AddEmployeeDialogProps): ReactElement {
  const [name, setName] = useState('');
  const [email, setEmail] = useState('');
  const [jobTitle, setJobTitle] = useState('');
  const [machine, setMachine] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [handOver, setHandOver] = useState<PasswordHandOver | null>(null);

  const close = (): void => {
    if (!busy) onClose();
  };

  async function submit(event: FormEvent): Promise<void> {
    event.preventDefault();
    if (busy) return;
    if (name.trim() === '' || email.trim() === '' || machine === '') {
      setError(REQUIRED_TEXT);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const result = await createEmployeeAccount({
        displayName: name,
        email,
        jobTitle,
        virtualMachineId: machine,
      });
      setHandOver(result);
      onCreated();
    } catch (caught) {
      setError(failureText(caught, 'Failed to create the account.'));
    } finally {
      setBusy(false);
    }
  }

  return (
    <ModalContent onClose={close} wide>
      <div className={dialogStyles.header}>
        <div className={dialogStyles.headerIcon} aria-hidden="true">
          <UserPlus size={20} />
        </div>
        <div className={dialogStyles.headerText}>
          <Dialog.Title className={dialogStyles.title}>Add employee</Dialog.Title>
        </div>
        <IconButton label="Close" icon={<X size={18} />} size="sm" disabled={busy} onClick={close} />
      </div>
      {handOver ? (
        <div className={dialogStyles.body}>
          <PasswordHandOverBox
            name={handOver.employee.displayName}
            password={handOver.temporaryPassword}
            onDone={onClose}
          />
        </div>
      ) : (
        <form onSubmit={(e) => void submit(e)} noValidate>
          <div className={dialogStyles.body}>
            <TextField
              label="FULL NAME"
              placeholder="Alex Morgan"
              autoFocus
              value={name}
              onChange={(e) => setName(e.target.value)}
            />
            <TextField
              label="EMAIL"
              type="email"
              placeholder="alex.morgan@example.com"
              value={email}
              onChange={(e) => setEmail(e.target.value)}
            />
            <TextField
              label="JOB TITLE (optional)"
              placeholder="Software Engineer"
              value={jobTitle}
              onChange={(e) => setJobTitle(e.target.value)}
            />
            <Select
              label="ASSIGNED MACHINE"
              placeholder="Select a machine…"
              hint="The employee's activity and their GitHub Guard policy key on this machine."
              value={machine}
              onChange={(e) => setMachine(e.target.value)}
              options={rows.map((r) => ({ value: r.id, label: r.dept ? `${r.vm} · ${r.dept}` : r.vm }))}
            />
            <DialogError text={error} />
          </div>
          <div className={dialogStyles.footer}>
            <Button
              type="submit"
              variant="primary"
              icon={<UserPlus size={16} />}
              busy={busy}
              busyLabel="Creating…"
            >
              Create account &amp; generate password
            </Button>
          </div>
          <p className={styles.formNote}>
            The account is created active with a one-time temporary password shown next, for you to hand over.
            The employee changes it on first sign-in.
          </p>
        </form>
      )}
    </ModalContent>
  );
}
