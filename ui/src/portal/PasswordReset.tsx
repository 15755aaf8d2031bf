// The page a password-reset link opens.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { resetEmployeePassword } from '../session/employeeAuth';
import { AuthPanel } from '../kit/AuthPanel';
import { Messages } from '../kit/FormMessages';
import styles from '../kit/forms.module.css';
import { AuthField } from '../kit/AuthField';

export interface PasswordResetProps {
  token: string;
  /** "Go to sign in" and "Back to sign in": the employee sign-in. */
  onBackToSignIn: () => void;
}

export function PasswordReset({ token, onBackToSignIn }: PasswordResetProps): ReactElement {
  const [next, setNext] = useState('');
  const [confirm, setConfirm] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const [done, setDone] = useState(false);

  const submit = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (busy) return;
    if (next !== confirm) {
      setError('The two passwords do not match.');
      return;
    }
    setError('');
    setBusy(true);
    try {
      // The service checks the length; its message says what it wants.
      await resetEmployeePassword(token, next);
      setDone(true);
    } catch (caught) {
      setError((caught instanceof Error && caught.message) || 'Could not reset your password.');
    }
    setBusy(false);
  };

  if (done) {
    return (
      <AuthPanel title="Set a new password">
        <Messages info="Your password has been reset. You can now sign in with your new password." />
        <Button variant="primary" size="lg" block onClick={onBackToSignIn}>
          Go to sign in
        </Button>
      </AuthPanel>
    );
  }

  return (
    <AuthPanel title="Set a new password">
      <form className={styles.form} onSubmit={submit} noValidate>
        <Messages error={error} />
        <AuthField
          label="New password"
          type="password"
          placeholder="At least 12 characters"
          autoComplete="new-password"
          autoFocus
          value={next}
          onValueChange={setNext}
        />
        <AuthField
          label="Confirm new password"
          type="password"
          placeholder="Re-enter it"
          autoComplete="new-password"
          value={confirm}
          onValueChange={setConfirm}
        />
        <Button type="submit" variant="primary" size="lg" block busy={busy} busyLabel="Saving…">
          Set new password
        </Button>
        <div className={styles.links}>
          <button type="button" className={styles.link} onClick={onBackToSignIn}>
            Back to sign in
          </button>
        </div>
      </form>
    </AuthPanel>
  );
}
