// After a temporary password, the employee picks their own before anything else.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { changeEmployeePassword } from '../session/employeeAuth';
import type { EmployeeProfile } from '../session/types';
import { AuthPanel } from '../kit/AuthPanel';
import { Messages } from '../kit/FormMessages';
import styles from '../kit/forms.module.css';
import { AuthField } from '../kit/AuthField';

export const MIN_PASSWORD_LENGTH = 12;

/** The first failing check of the form, or null when it may be sent. */
export function passwordChoiceError(temporary: string, next: string, confirm: string): string | null {
  if (temporary === '') return 'Enter the temporary password you were given.';
  if (next.length < MIN_PASSWORD_LENGTH) return 'Your new password must be at least 12 characters.';
  if (next !== confirm) return 'The two passwords do not match.';
  return null;
}

export interface PasswordChoiceProps {
  onProfileChange: (profile: EmployeeProfile) => void;
  onSignOut: () => void;
}

export function PasswordChoice({ onProfileChange, onSignOut }: PasswordChoiceProps): ReactElement {
  const [temporary, setTemporary] = useState('');
  const [next, setNext] = useState('');
  const [confirm, setConfirm] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  const submit = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (busy) return;
    const problem = passwordChoiceError(temporary, next, confirm);
    if (problem) {
      setError(problem);
      return;
    }
    setError('');
    setBusy(true);
    try {
      onProfileChange(await changeEmployeePassword(temporary, next));
    } catch (caught) {
      setError((caught instanceof Error && caught.message) || 'Could not update your password.');
      setBusy(false);
    }
  };

  return (
    <AuthPanel
      title="Choose your password"
      subtitle="Your account was set up with a temporary password. Pick your own to continue."
    >
      <form className={styles.form} onSubmit={submit} noValidate>
        <Messages error={error} />
        <AuthField
          label="Temporary password"
          type="password"
          placeholder="The one you were given"
          autoComplete="current-password"
          autoFocus
          value={temporary}
          onValueChange={setTemporary}
        />
        <AuthField
          label="New password"
          type="password"
          placeholder="At least 12 characters"
          autoComplete="new-password"
          value={next}
          onValueChange={setNext}
        />
        <AuthField
          label="Confirm new password"
          type="password"
          placeholder="Repeat your new password"
          autoComplete="new-password"
          value={confirm}
          onValueChange={setConfirm}
        />
        <Button type="submit" variant="primary" size="lg" block busy={busy} busyLabel="Saving…">
          Set password &amp; continue
        </Button>
        <div className={styles.links}>
          <button type="button" className={styles.link} onClick={onSignOut}>
            Sign out
          </button>
        </div>
      </form>
    </AuthPanel>
  );
}
