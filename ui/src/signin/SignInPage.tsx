// The administrator sign-in page, which is also the door for employees: one form signs in either.
import { useEffect, useRef, useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { DEMO_REQUEST_LINK } from '../config';
import { combinedSignIn } from '../session/auth';
import { requestPasswordReset } from '../session/employeeAuth';
import { completeSsoSignIn, loadSsoProviders, SSO_SESSION_FAILED, startSso } from '../session/sso';
import type { SsoProvider } from '../session/types';
import { AuthPanel } from '../kit/AuthPanel';
import { BackgroundScene } from '../kit/BackgroundScene';
import { Hero } from './Hero';
import { SignInForm } from './SignInForm';
import { ForgotForm } from './ForgotForm';
import { readRememberedEmail, rememberEmail } from './rememberedEmail';
import { SsoButtons } from './SsoButtons';
import { useFormStatus } from '../kit/useFormStatus';
import styles from './SignInPage.module.css';

export const SESSION_EXPIRED_NOTICE = 'Your session expired — please sign in again.';
const SSO_FAILED = 'Single sign-on did not complete. Please try again or use your password.';

export interface SignInPageProps {
  /** The session ended on its own: say so above the form. */
  expired: boolean;
  /** A successful administrator sign-in (password or single sign-on). */
  onSignedIn: () => void;
  /** Moves the whole window (to the employee portal, or to a single sign-on provider). */
  navigate?: (url: string) => void;
  demoRequestLink?: string;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : '';
}

/** Removes `sso` from the address without adding a history entry. */
function dropSsoParameter(): void {
  const url = new URL(window.location.href);
  url.searchParams.delete('sso');
  window.history.replaceState(window.history.state, '', url.pathname + url.search + url.hash);
}

export function SignInPage({
  expired,
  onSignedIn,
  navigate = (url) => window.location.assign(url),
  demoRequestLink = DEMO_REQUEST_LINK,
}: SignInPageProps): ReactElement {
  const [remembered] = useState(readRememberedEmail);
  const [view, setView] = useState<'signin' | 'forgot'>('signin');
  const [email, setEmail] = useState(remembered);
  const [password, setPassword] = useState('');
  const [rememberMe, setRememberMe] = useState(remembered !== '');
  const [codeStep, setCodeStep] = useState(false);
  const [code, setCode] = useState('');
  const { busy, error, info, setBusy, setError, setInfo, clearMessages, start } = useFormStatus(
    expired ? SESSION_EXPIRED_NOTICE : '',
  );
  const [providers, setProviders] = useState<SsoProvider[]>([]);
  const [ssoStarting, setSsoStarting] = useState(false);
  const ssoHandled = useRef(false);

  // The return from single sign-on is handled once per page, even when effects run twice.
  useEffect(() => {
    if (ssoHandled.current) return;
    ssoHandled.current = true;
    const outcome = new URLSearchParams(window.location.search).get('sso');
    if (outcome === 'success') {
      setBusy(true);
      void completeSsoSignIn().then((ok) => {
        dropSsoParameter();
        if (ok) {
          onSignedIn();
        } else {
          setError(SSO_SESSION_FAILED);
          setBusy(false);
        }
      });
    } else if (outcome === 'error') {
      setError(SSO_FAILED);
      dropSsoParameter();
    }
  }, [onSignedIn, setBusy, setError]);

  useEffect(() => {
    let active = true;
    void loadSsoProviders().then((list) => {
      if (active) setProviders(list);
    });
    return () => {
      active = false;
    };
  }, []);

  const switchView = (next: 'signin' | 'forgot'): void => {
    setView(next);
    clearMessages();
  };

  const submitSignIn = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (!start()) return;
    try {
      const result = await combinedSignIn({ email, password, code: codeStep ? code : null, codeStep });
      if (result === 'mfa-required') {
        setCodeStep(true);
        setBusy(false);
        return;
      }
      rememberEmail(rememberMe ? email : null);
      if (result === 'admin') onSignedIn();
      // The employee token is already held; the portal opens signed in.
      else navigate('/employee');
    } catch (caught) {
      setError(messageOf(caught) || (codeStep ? 'That code is not correct.' : 'Invalid email or password.'));
      setBusy(false);
    }
  };

  const submitForgot = async (event: FormEvent): Promise<void> => {
    event.preventDefault();
    if (!start()) return;
    try {
      const message = await requestPasswordReset(email.trim());
      setInfo(message || 'If that address belongs to an employee account, a reset link is on its way.');
    } catch (caught) {
      setError(messageOf(caught) || 'Could not start a password reset.');
    } finally {
      setBusy(false);
    }
  };

  const chooseProvider = async (provider: SsoProvider): Promise<void> => {
    setError('');
    setSsoStarting(true);
    try {
      navigate(await startSso(provider.id));
    } catch (caught) {
      setError(messageOf(caught) || 'Could not start single sign-on.');
      setSsoStarting(false);
    }
  };

  const forgot = view === 'forgot';
  const title = forgot ? 'Reset your password' : codeStep ? "Verify it's you" : 'Welcome back';
  const subtitle = forgot
    ? "We'll email a one-time reset link to your employee account."
    : codeStep
      ? 'Enter the code from your authenticator app.'
      : 'Sign in to your workspace';

  return (
    <div className={styles.page}>
      <BackgroundScene />
      <main className={styles.layout}>
        <Hero />
        <div className={styles.side}>
          <AuthPanel
            title={title}
            subtitle={subtitle}
            eyebrow={
              <>
                <span>Work visible</span>
                <span>+</span>
                <span>Teams stronger</span>
              </>
            }
          >
            {forgot ? (
              <ForgotForm
                email={email}
                busy={busy}
                info={info}
                error={error}
                onEmailChange={setEmail}
                onSubmit={submitForgot}
                onBack={() => switchView('signin')}
              />
            ) : (
              <>
                <SignInForm
                  email={email}
                  password={password}
                  rememberMe={rememberMe}
                  codeStep={codeStep}
                  code={code}
                  busy={busy}
                  info={info}
                  error={error}
                  autoFocusPassword={remembered !== ''}
                  onEmailChange={setEmail}
                  onPasswordChange={setPassword}
                  onRememberMeChange={setRememberMe}
                  onCodeChange={setCode}
                  onSubmit={submitSignIn}
                  onForgot={() => switchView('forgot')}
                />
                {providers.length > 0 && (
                  <SsoButtons
                    providers={providers}
                    disabled={ssoStarting || busy}
                    onChoose={chooseProvider}
                  />
                )}
              </>
            )}
            {demoRequestLink !== '' && (
              <p className={styles.demo}>
                New to Orvalis?{' '}
                <a href={demoRequestLink} target="_blank" rel="noopener noreferrer">
                  Request Demo
                </a>
              </p>
            )}
            <p className={styles.audit}>
              <strong>Secure sign in.</strong> All access and monitoring activity is securely logged and
              audited.
            </p>
          </AuthPanel>
        </div>
      </main>
      <footer className={styles.footer}>
        <span className={styles.footerLead}>Built for modern distributed teams</span>
        <ul>
          <li>View-only monitoring</li>
          <li>Multi-monitor live streaming</li>
          <li>AI-powered system intelligence</li>
          <li>Encrypted in transit (TLS)</li>
        </ul>
      </footer>
    </div>
  );
}
