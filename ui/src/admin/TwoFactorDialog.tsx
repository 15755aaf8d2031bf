// The two-factor dialog: enrolment with the setup key and a QR code, confirmation, recovery codes shown
// once, regeneration and disabling.
import { Check, Copy, RefreshCw, ShieldOff, Smartphone, X } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Dialog } from 'radix-ui';
import { Button, IconButton } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { TextField } from '../kit/Field';
import { failureText } from '../kit/failure';
import { ModalContent, ModalDialog } from '../kit/ModalDialog';
import { Spinner } from '../kit/Spinner';
import { useEstate, useFrameSession } from '../frame/hooks';
import {
  beginMfaEnrollment,
  confirmMfaEnrollment,
  disableMfa,
  groupSecret,
  loadMfaStatus,
  regenerateRecoveryCodes,
} from '../session/mfa';
import type { MfaStatus } from '../session/types';
import { QrCode } from './QrCode';
import { authenticatorUri } from './twoFactor';
import { recoveryCountText } from './profileTexts';
import dialogStyles from '../kit/Dialog.module.css';
import styles from './TwoFactorDialog.module.css';

export function TwoFactorDialog({ open, onClose }: { open: boolean; onClose: () => void }): ReactElement {
  return <ModalDialog open={open}>{open && <TwoFactorBody onClose={onClose} />}</ModalDialog>;
}

type Action = 'start' | 'verify' | 'regenerate' | 'disable';

function TwoFactorBody({ onClose }: { onClose: () => void }): ReactElement {
  const { me } = useFrameSession();
  const { refresh } = useEstate();
  const [status, setStatus] = useState<MfaStatus | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [enrolment, setEnrolment] = useState<{ secret: string; uri: string } | null>(null);
  const [enrolCode, setEnrolCode] = useState('');
  const [currentCode, setCurrentCode] = useState('');
  const [codes, setCodes] = useState<string[] | null>(null);
  const [running, setRunning] = useState<Action | null>(null);
  const [copied, setCopied] = useState(false);
  const alive = useRef(true);

  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const reload = useCallback(async (): Promise<void> => {
    try {
      const next = await loadMfaStatus();
      if (alive.current) setStatus(next);
    } catch (caught) {
      if (alive.current) setError(failureText(caught, 'Failed to load MFA status.'));
    } finally {
      if (alive.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    void reload();
  }, [reload]);

  async function act(action: Action, fallback: string, work: () => Promise<void>): Promise<void> {
    setError(null);
    setRunning(action);
    try {
      await work();
    } catch (caught) {
      if (alive.current) setError(failureText(caught, fallback));
    } finally {
      if (alive.current) setRunning(null);
    }
  }

  const start = (): Promise<void> =>
    act('start', 'Could not start enrollment.', async () => {
      const { secret, otpauthUri } = await beginMfaEnrollment();
      setEnrolment({ secret, uri: otpauthUri ?? authenticatorUri(secret, me?.email ?? '') });
      setEnrolCode('');
    });

  const verify = (): Promise<void> =>
    act('verify', 'That code is not correct.', async () => {
      const { recoveryCodes } = await confirmMfaEnrollment(enrolCode.trim());
      setEnrolment(null);
      setEnrolCode('');
      setCodes(recoveryCodes);
      await reload();
      // An organisation that requires a second factor held the data calls until now.
      void refresh();
    });

  const regenerate = (): Promise<void> =>
    act('regenerate', 'Could not regenerate recovery codes.', async () => {
      const { recoveryCodes } = await regenerateRecoveryCodes(currentCode.trim());
      setCodes(recoveryCodes);
      setCurrentCode('');
      await reload();
    });

  const disable = (): Promise<void> =>
    act('disable', 'Could not disable MFA.', async () => {
      await disableMfa(currentCode.trim());
      setCurrentCode('');
      setCodes(null);
      await reload();
    });

  async function copyAll(list: string[]): Promise<void> {
    try {
      await navigator.clipboard.writeText(list.join('\n'));
      setCopied(true);
      window.setTimeout(() => alive.current && setCopied(false), 1500);
    } catch {
      // A refused clipboard leaves the codes on show to be copied by hand.
    }
  }

  const busy = running !== null;

  return (
    <ModalContent onClose={onClose} described>
      <div className={dialogStyles.header}>
        <span className={dialogStyles.headerIcon} aria-hidden="true">
          <Smartphone size={20} />
        </span>
        <div className={dialogStyles.headerText}>
          <Dialog.Title className={dialogStyles.title}>Two-Factor Authentication</Dialog.Title>
          <Dialog.Description className={dialogStyles.subject}>
            A time-based code from your authenticator app
          </Dialog.Description>
        </div>
        <IconButton
          label="Close"
          icon={<X size={18} />}
          size="sm"
          onClick={onClose}
          className={dialogStyles.close}
        />
      </div>
      <div className={dialogStyles.body}>
        <DialogError text={error} />
        {loading && <Spinner label="Loading two-factor status" />}
        {codes !== null && (
          <section className={styles.codes} aria-label="Recovery codes">
            <h3 className={styles.heading}>Save your recovery codes</h3>
            <p>
              Each code works once if you lose your authenticator. Store them somewhere safe — they will not
              be shown again.
            </p>
            <pre className={styles.codeList}>{codes.join('\n')}</pre>
            <Button
              size="sm"
              icon={copied ? <Check size={14} /> : <Copy size={14} />}
              onClick={() => void copyAll(codes)}
            >
              {copied ? 'Copied' : 'Copy all'}
            </Button>
          </section>
        )}
        {codes === null && !loading && enrolment !== null && (
          <form
            className={styles.enrol}
            onSubmit={(event) => {
              event.preventDefault();
              if (enrolCode.trim().length >= 6 && !busy) void verify();
            }}
          >
            <p>
              Add this key to your authenticator app (Google Authenticator, 1Password, Authy…), then enter the
              6-digit code it shows.
            </p>
            <QrCode text={enrolment.uri} label="QR code of the setup key" />
            <div className={styles.key}>
              <span className={styles.keyLabel}>Setup key (enter manually)</span>
              <code data-testid="mfa-setup-key">{groupSecret(enrolment.secret)}</code>
            </div>
            <TextField
              label="Verification code"
              inputMode="numeric"
              autoComplete="one-time-code"
              placeholder="000000"
              autoFocus
              value={enrolCode}
              onChange={(e) => setEnrolCode(e.target.value)}
            />
            <div className={styles.buttons}>
              <Button
                type="submit"
                variant="primary"
                busy={running === 'verify'}
                busyLabel="Verifying…"
                disabled={busy || enrolCode.trim().length < 6}
              >
                Verify &amp; enable
              </Button>
              <Button
                disabled={busy}
                onClick={() => {
                  setEnrolment(null);
                  setEnrolCode('');
                }}
              >
                Cancel
              </Button>
            </div>
          </form>
        )}
        {codes === null && !loading && enrolment === null && status !== null && (
          <div className={styles.status}>
            <p className={styles.state}>
              <strong>{status.enabled ? 'Enabled' : 'Not enabled'}</strong>
              {status.enabled && <span> · {recoveryCountText(status.recoveryCodesRemaining)}</span>}
            </p>
            {!status.enabled && (
              <Button
                variant="primary"
                busy={running === 'start'}
                busyLabel="Starting…"
                onClick={() => void start()}
              >
                Enable two-factor authentication
              </Button>
            )}
            {status.enabled && (
              <>
                <TextField
                  label="Current code (from your app or a recovery code)"
                  autoComplete="one-time-code"
                  placeholder="000000"
                  value={currentCode}
                  onChange={(e) => setCurrentCode(e.target.value)}
                />
                <div className={styles.buttons}>
                  <Button
                    icon={<RefreshCw size={14} />}
                    busy={running === 'regenerate'}
                    disabled={busy || currentCode.trim() === ''}
                    onClick={() => void regenerate()}
                  >
                    {' Regenerate recovery codes'}
                  </Button>
                  <Button
                    variant="danger"
                    icon={<ShieldOff size={14} />}
                    busy={running === 'disable'}
                    disabled={busy || currentCode.trim() === ''}
                    onClick={() => void disable()}
                  >
                    {' Disable'}
                  </Button>
                </div>
              </>
            )}
          </div>
        )}
      </div>
    </ModalContent>
  );
}
