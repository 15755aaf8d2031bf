// The employee portal's sign-in, with registration by workstation code and the forgotten password.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { employeeSignIn, registerEmployee, requestPasswordReset } from '../session/employeeAuth';
import type { EmployeeProfile } from '../session/types';
import { AuthPanel } from '../kit/AuthPanel';
import { Messages } from '../kit/FormMessages';
import { useFormStatus } from '../kit/useFormStatus';
import styles from '../kit/forms.module.css';
import { AuthField } from '../kit/AuthField';

type Mode = 'login' | 'register' | 'forgot';

const SUBTITLES: Record<Mode, string> = {
  login: 'Sign in to your workspace',
  register: 'Register with your workstation code',
  forgot: "We'll email you a reset link",
};

const SUBMIT: Record<Mode, string> = {
  login: 'Sign In',
  register: 'Create Account',
  forgot: 'Send reset link',
};

export interface EmployeeSignInProps {
  onSignedIn: (profile: EmployeeProfile) => void;
}

export function EmployeeSignIn({ onSignedIn }: EmployeeSignInProps): ReactElement {
  const [mode, setMode] = useState<Mode>('login');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [fullName, setFullName] = useState('');
  const [vmCode, setVmCode] = useState('');
  const [jobTitle, setJobTitle] = useState('');
  const { busy, error, info, setBusy, setError, setInfo, clearMessages, start } = useFormStatus();

  const switchMode = (next: Mode): void => {
    setMode(next);
    clearMessages();
  };

  const submit = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (!start()) return;
    try {
      if (mode === 'login') {
        onSignedIn(await employeeSignIn(email.trim(), password));
        return;
      }
      if (mode === 'forgot') {
        const message = await requestPasswordReset(email.trim());
        setMode('login');
        setInfo(message);
      } else {
        const title = jobTitle.trim();
        const message = await registerEmployee({
          email: email.trim(),
          password,
          displayName: fullName.trim(),
          vmCode: vmCode.trim(),
          ...(title !== '' ? { jobTitle: title } : {}),
        });
        setMode('login');
        setInfo(message);
        setPassword('');
      }
    } catch (caught) {
      setError((caught instanceof Error && caught.message) || 'Something went wrong.');
    }
    setBusy(false);
  };

  return (
    <AuthPanel title="Employee Portal" subtitle={SUBTITLES[mode]}>
      <form className={styles.form} onSubmit={submit}>
        <Messages info={info} error={error} />
        {mode === 'register' && (
          <AuthField
            label="Full name"
            placeholder="Jordan Rivera"
            autoComplete="name"
            required
            value={fullName}
            onValueChange={setFullName}
          />
        )}
        <AuthField
          label="Email"
          type="email"
          placeholder="jordan.rivera@company.com"
          autoComplete="email"
          required
          value={email}
          onValueChange={setEmail}
        />
        {mode !== 'forgot' && (
          <AuthField
            label="Password"
            type="password"
            placeholder={mode === 'register' ? 'At least 12 characters' : '••••••••••••'}
            autoComplete={mode === 'register' ? 'new-password' : 'current-password'}
            required
            value={password}
            onValueChange={setPassword}
          />
        )}
        {mode === 'register' && (
          <>
            <AuthField
              label="Workstation code"
              placeholder="e.g. VM-0042"
              hint="The code your administrator gave you for your machine."
              required
              value={vmCode}
              onValueChange={setVmCode}
            />
            <AuthField
              label="Job title (optional)"
              placeholder="Frontend Engineer"
              autoComplete="organization-title"
              value={jobTitle}
              onValueChange={setJobTitle}
            />
          </>
        )}
        <Button type="submit" variant="primary" size="lg" block busy={busy} busyLabel="Please wait…">
          {SUBMIT[mode]}
        </Button>
        <div className={styles.links}>
          {mode === 'login' && (
            <>
              <button type="button" className={styles.link} onClick={() => switchMode('forgot')}>
                Forgot your password?
              </button>
              <span>
                New here?{' '}
                <button type="button" className={styles.link} onClick={() => switchMode('register')}>
                  Register
                </button>
              </span>
            </>
          )}
          {mode === 'register' && (
            <span>
              Already have an account?{' '}
              <button type="button" className={styles.link} onClick={() => switchMode('login')}>
                Sign in
              </button>
            </span>
          )}
          {mode === 'forgot' && (
            <span>
              Remembered it?{' '}
              <button type="button" className={styles.link} onClick={() => switchMode('login')}>
                Sign in
              </button>
            </span>
          )}
        </div>
      </form>
    </AuthPanel>
  );
}
