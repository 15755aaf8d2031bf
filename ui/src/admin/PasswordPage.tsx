// The account dialog's password page: the own password change with its rules and texts.
import { CircleCheck, KeyRound } from 'lucide-react';
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { TextField } from '../kit/Field';
import { failureText } from '../kit/failure';
import { useEstate } from '../frame/hooks';
import { changePassword } from '../session/auth';
import {
  PASSWORD_REQUIREMENTS,
  passwordFormErrors,
  placeChangeFailure,
  type PasswordField,
  type PasswordFormErrors,
  type PasswordFormValues,
} from './passwordForm';
import styles from './AccountDialog.module.css';

const EMPTY: PasswordFormValues = { current: '', next: '', confirm: '' };

export function PasswordPage(): ReactElement {
  const { refresh } = useEstate();
  const [values, setValues] = useState<PasswordFormValues>(EMPTY);
  const [errors, setErrors] = useState<PasswordFormErrors>({});
  const [formError, setFormError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);

  const edit = (field: PasswordField, value: string): void => {
    setValues((v) => ({ ...v, [field]: value }));
    setErrors((e) => ({ ...e, [field]: undefined }));
  };

  async function submit(event: FormEvent): Promise<void> {
    event.preventDefault();
    if (busy) return;
    const found = passwordFormErrors(values);
    setErrors(found);
    setFormError(null);
    if (Object.keys(found).length > 0) return;
    setBusy(true);
    try {
      await changePassword(values.current, values.next);
      setValues(EMPTY);
      setDone(true);
      // A pending password change held the workstation list back; load it now.
      void refresh();
    } catch (caught) {
      const place = placeChangeFailure(failureText(caught, 'Could not change password.'));
      if (place.current) setErrors({ current: place.current });
      setFormError(place.form ?? null);
    } finally {
      setBusy(false);
    }
  }

  if (done) {
    return (
      <div className={styles.success} role="status">
        <CircleCheck size={40} aria-hidden="true" />
        <h3>Password Updated!</h3>
        <p>Your password has been changed successfully. All other sessions have been terminated.</p>
      </div>
    );
  }

  return (
    <form className={styles.page} onSubmit={(event) => void submit(event)} noValidate>
      <h3 className={styles.sectionTitle}>UPDATE PASSWORD</h3>
      <TextField
        label="CURRENT PASSWORD"
        type="password"
        autoComplete="current-password"
        placeholder="Enter current password"
        value={values.current}
        error={errors.current}
        onChange={(e) => edit('current', e.target.value)}
      />
      <TextField
        label="NEW PASSWORD"
        type="password"
        autoComplete="new-password"
        placeholder="Min 8 characters"
        value={values.next}
        error={errors.next}
        onChange={(e) => edit('next', e.target.value)}
      />
      <TextField
        label="CONFIRM PASSWORD"
        type="password"
        autoComplete="new-password"
        placeholder="Repeat new password"
        value={values.confirm}
        error={errors.confirm}
        onChange={(e) => edit('confirm', e.target.value)}
      />
      <div className={styles.box}>
        <h4 className={styles.boxTitle}>PASSWORD REQUIREMENTS</h4>
        <ul className={styles.requirements}>
          {PASSWORD_REQUIREMENTS.map((text) => (
            <li key={text}>{text}</li>
          ))}
        </ul>
      </div>
      <DialogError text={formError} />
      <Button
        type="submit"
        variant="primary"
        icon={<KeyRound size={16} />}
        busy={busy}
        busyLabel=" Updating…"
      >
        Update Password
      </Button>
    </form>
  );
}
