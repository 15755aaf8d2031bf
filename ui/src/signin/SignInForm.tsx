// The sign-in view's form: e-mail, password, and the authenticator code once the service asks for it.
import { Eye, EyeOff, LogIn } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { AuthField } from '../kit/AuthField';
import { Messages } from '../kit/FormMessages';
import styles from '../kit/forms.module.css';

export interface SignInFormProps {
  email: string;
  password: string;
  rememberMe: boolean;
  codeStep: boolean;
  code: string;
  busy: boolean;
  info: string;
  error: string;
  /** An address was remembered: start in the password field. */
  autoFocusPassword: boolean;
  onEmailChange: (value: string) => void;
  onPasswordChange: (value: string) => void;
  onRememberMeChange: (value: boolean) => void;
  onCodeChange: (value: string) => void;
  onSubmit: (event: FormEvent) => void;
  onForgot: () => void;
}

export function SignInForm(props: SignInFormProps): ReactElement {
  const { codeStep, busy } = props;
  const [showPassword, setShowPassword] = useState(false);
  const emailRef = useRef<HTMLInputElement>(null);
  const passwordRef = useRef<HTMLInputElement>(null);
  const codeRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    (props.autoFocusPassword ? passwordRef : emailRef).current?.focus();
    // Only on opening the page.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (codeStep) codeRef.current?.focus();
  }, [codeStep]);

  return (
    <form className={styles.form} onSubmit={props.onSubmit} noValidate={false}>
      <Messages info={props.info} error={props.error} />
      <AuthField
        ref={emailRef}
        id="signin-email"
        label="Email address"
        hideLabel
        type="email"
        autoComplete="username"
        required
        placeholder="name@company.com"
        value={props.email}
        onValueChange={props.onEmailChange}
      />
      <AuthField
        ref={passwordRef}
        id="signin-password"
        label="Password"
        hideLabel
        type={showPassword ? 'text' : 'password'}
        autoComplete="current-password"
        required
        placeholder="Password"
        value={props.password}
        onValueChange={props.onPasswordChange}
        trailing={
          <button
            type="button"
            className={styles.reveal}
            aria-label={showPassword ? 'Hide password' : 'Show password'}
            title={showPassword ? 'Hide password' : 'Show password'}
            onClick={() => setShowPassword((v) => !v)}
          >
            {showPassword ? <EyeOff size={17} /> : <Eye size={17} />}
          </button>
        }
      />
      {codeStep && (
        <AuthField
          ref={codeRef}
          id="signin-code"
          label="Authenticator code"
          className={styles.mono}
          inputMode="numeric"
          autoComplete="one-time-code"
          placeholder="6-digit code or recovery code"
          hint="Enter the code from your authenticator app, or a recovery code."
          value={props.code}
          onValueChange={props.onCodeChange}
        />
      )}
      <div className={styles.options}>
        <label className={styles.check}>
          <input
            type="checkbox"
            checked={props.rememberMe}
            onChange={(e) => props.onRememberMeChange(e.target.checked)}
          />
          Remember me
        </label>
        <button type="button" className={styles.link} onClick={props.onForgot}>
          Forgot password?
        </button>
      </div>
      <Button
        type="submit"
        variant="primary"
        size="lg"
        block
        busy={busy}
        busyLabel={codeStep ? 'Verifying…' : 'Signing in…'}
        icon={<LogIn size={18} />}
      >
        {codeStep ? 'Verify' : 'Sign In'}
      </Button>
    </form>
  );
}
