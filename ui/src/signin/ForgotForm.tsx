// The forgotten-password view. It serves employee accounts; administrators are reset by a super administrator.
import { ArrowLeft, Send } from 'lucide-react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { AuthField } from '../kit/AuthField';
import { Messages } from '../kit/FormMessages';
import styles from '../kit/forms.module.css';

export interface ForgotFormProps {
  email: string;
  busy: boolean;
  info: string;
  error: string;
  onEmailChange: (value: string) => void;
  onSubmit: (event: FormEvent) => void;
  onBack: () => void;
}

export function ForgotForm(props: ForgotFormProps): ReactElement {
  return (
    <form className={styles.form} onSubmit={props.onSubmit}>
      <Messages info={props.info} error={props.error} />
      <AuthField
        id="forgot-email"
        label="Email address"
        type="email"
        autoComplete="email"
        required
        autoFocus
        placeholder="name@company.com"
        value={props.email}
        onValueChange={props.onEmailChange}
      />
      <Button
        type="submit"
        variant="primary"
        size="lg"
        block
        busy={props.busy}
        busyLabel="Sending…"
        icon={<Send size={17} />}
      >
        Send reset link
      </Button>
      <p className={styles.note}>
        Administrator passwords are reset by a super administrator from the Administrators page.
      </p>
      <button type="button" className={`${styles.link} ${styles.back}`} onClick={props.onBack}>
        <ArrowLeft size={15} aria-hidden="true" />
        Back to sign in
      </button>
    </form>
  );
}
