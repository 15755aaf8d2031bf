// "Reset Password": a new temporary password that its owner must change at the next sign-in.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { TextField } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { useDialogAction } from '../kit/useDialogAction';
import { resetAdministratorPassword } from './api';
import { AdminDialogContent } from './AdminDialog';
import type { AdministratorRecord } from './types';
import styles from './Administrators.module.css';

export interface ResetPasswordDialogProps {
  open: boolean;
  admin: AdministratorRecord;
  onClose: () => void;
}

export function ResetPasswordDialog(props: ResetPasswordDialogProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <ResetBody {...props} />}</ModalDialog>;
}

function ResetBody({ admin, onClose }: ResetPasswordDialogProps): ReactElement {
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [check, setCheck] = useState<string | null>(null);
  const [done, setDone] = useState(false);
  const action = useDialogAction('Failed to reset password.', onClose);
  const subtitle = `${admin.displayName} · ${admin.email}`;

  async function submit(event: FormEvent): Promise<void> {
    event.preventDefault();
    if (password.length < 8) return setCheck('Min 8 characters');
    if (password !== confirm) return setCheck("Passwords don't match");
    setCheck(null);
    if (await action.run(() => resetAdministratorPassword(admin.id, password))) setDone(true);
  }

  if (done) {
    return (
      <AdminDialogContent
        title="Reset Password"
        subtitle={subtitle}
        onClose={onClose}
        footer={
          <Button variant="primary" onClick={onClose}>
            Close
          </Button>
        }
      >
        <p className={styles.success}>Password reset successfully</p>
        <p className={styles.hint}>They&apos;ll be required to change it on next login.</p>
      </AdminDialogContent>
    );
  }

  return (
    <AdminDialogContent title="Reset Password" subtitle={subtitle} onClose={action.close}>
      <form onSubmit={(e) => void submit(e)} noValidate className={styles.page}>
        <TextField
          label="NEW PASSWORD"
          type="password"
          autoComplete="new-password"
          value={password}
          onChange={(e) => setPassword(e.target.value)}
          disabled={action.busy}
        />
        <TextField
          label="CONFIRM PASSWORD"
          type="password"
          autoComplete="new-password"
          value={confirm}
          onChange={(e) => setConfirm(e.target.value)}
          disabled={action.busy}
        />
        <DialogError text={check ?? action.error} />
        <div className={styles.formActions}>
          <Button disabled={action.busy} onClick={action.close}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" busy={action.busy} busyLabel="Saving…">
            Reset Password
          </Button>
        </div>
      </form>
    </AdminDialogContent>
  );
}
