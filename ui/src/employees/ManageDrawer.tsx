// The manage drawer of one employee account: who it is, and the account actions its state allows
// to an administrator who may manage accounts.
import { useState } from 'react';
import type { ReactElement } from 'react';
import { Ban, Check, KeyRound, Mail, X } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { failureText } from '../kit/failure';
import { SidePanel } from '../kit/SidePanel';
import { safePictureUrl } from '../kit/pictureUrl';
import type { WorkstationRow } from '../workstations/types';
import {
  accountActions,
  accountStatusColour,
  accountStatusLabel,
  machineLabel,
  type AccountAction,
} from './accounts';
import {
  approveEmployeeAccount,
  disableEmployeeAccount,
  emailResetLink,
  generateTemporaryPassword,
  rejectEmployeeAccount,
} from './api';
import { PasswordHandOverBox } from './PasswordHandOverBox';
import { useEmployeeGuardPanel } from './guardPanelSlot';
import { accountInitials } from './people';
import type { EmployeeAccount } from './types';
import styles from './Employees.module.css';

type Confirmable = Exclude<AccountAction, 'resetLink'>;

interface ConfirmText {
  title: string;
  question: (name: string) => string;
  text: string;
  confirm: string;
  busy: string;
  tone: 'primary' | 'danger';
  notice: string;
}

export const CONFIRMATIONS: Record<Confirmable, ConfirmText> = {
  approve: {
    title: 'Approve account',
    question: (n) => `Approve ${n}?`,
    text: "They'll be able to sign in to the employee portal, and their machine will be monitored per policy.",
    confirm: 'Approve',
    busy: 'Approving…',
    tone: 'primary',
    notice: 'Account approved.',
  },
  reject: {
    title: 'Reject registration',
    question: (n) => `Reject ${n}'s registration?`,
    text: 'The self-registration is declined and they cannot sign in. They can register again later.',
    confirm: 'Reject',
    busy: 'Rejecting…',
    tone: 'danger',
    notice: 'Registration rejected.',
  },
  disable: {
    title: 'Disable account',
    question: (n) => `Disable ${n}'s account?`,
    text: "They'll be signed out and unable to sign in. Re-enabling isn't wired up yet — you'd recreate the account to restore access.",
    confirm: 'Disable account',
    busy: 'Disabling…',
    tone: 'danger',
    notice: 'Account disabled.',
  },
  // Asked first: a new password stops the current one at once.
  generatePassword: {
    title: 'Generate password',
    question: (n) => `Generate a new temporary password for ${n}?`,
    text: "Their current password stops working at once and they are signed out. They'll choose their own password at the next sign-in.",
    confirm: 'Generate password',
    busy: 'Generating…',
    tone: 'danger',
    notice: 'Temporary password generated.',
  },
};

const BUTTONS: Record<
  AccountAction,
  { label: string; icon: ReactElement; variant: 'primary' | 'secondary' | 'dangerSubtle' }
> = {
  approve: { label: 'Approve', icon: <Check size={16} />, variant: 'primary' },
  reject: { label: 'Reject', icon: <X size={16} />, variant: 'dangerSubtle' },
  generatePassword: { label: 'Generate password', icon: <KeyRound size={16} />, variant: 'secondary' },
  resetLink: { label: 'Email reset link', icon: <Mail size={16} />, variant: 'secondary' },
  disable: { label: 'Disable account', icon: <Ban size={16} />, variant: 'dangerSubtle' },
};

export interface ManageDrawerProps {
  account: EmployeeAccount | null;
  rows: readonly WorkstationRow[];
  role: string | null;
  /** Whether the administrator may change the account's machine guard (ManageGitHubGuard). */
  canEditGuard?: boolean;
  onAccountChange: (account: EmployeeAccount) => void;
  onClose: () => void;
}

export function ManageDrawer({
  account,
  rows,
  role,
  canEditGuard = false,
  onAccountChange,
  onClose,
}: ManageDrawerProps): ReactElement {
  return (
    <SidePanel
      open={account !== null}
      title={account ? `Manage ${account.displayName}` : 'Manage'}
      width={480}
      onClose={onClose}
    >
      {account && (
        <ManageBody
          key={account.id}
          account={account}
          rows={rows}
          role={role}
          canEditGuard={canEditGuard}
          onAccountChange={onAccountChange}
        />
      )}
    </SidePanel>
  );
}

function ManageBody({
  account,
  rows,
  role,
  canEditGuard = false,
  onAccountChange,
}: Omit<ManageDrawerProps, 'onClose' | 'account'> & { account: EmployeeAccount }): ReactElement {
  const GuardPanel = useEmployeeGuardPanel();
  const [running, setRunning] = useState<AccountAction | null>(null);
  const [asking, setAsking] = useState<Confirmable | null>(null);
  const [notice, setNotice] = useState<{ tone: 'success' | 'error'; text: string } | null>(null);
  const [handOver, setHandOver] = useState<string | null>(null);

  const actions = accountActions(account.status, role);
  const picture = safePictureUrl(account.avatarUrl);

  async function sendResetLink(): Promise<void> {
    setRunning('resetLink');
    setNotice(null);
    try {
      onAccountChange(await emailResetLink(account.id));
      setNotice({ tone: 'success', text: 'Reset link emailed to the employee.' });
    } catch (caught) {
      setNotice({ tone: 'error', text: failureText(caught, 'Action failed.') });
    } finally {
      setRunning(null);
    }
  }

  async function confirmed(action: Confirmable): Promise<void> {
    if (action === 'generatePassword') {
      try {
        const result = await generateTemporaryPassword(account.id);
        onAccountChange(result.employee);
        setHandOver(result.temporaryPassword);
      } catch (caught) {
        throw new Error(failureText(caught, 'Failed to generate a password.'));
      }
      return;
    }
    const call = {
      approve: approveEmployeeAccount,
      reject: rejectEmployeeAccount,
      disable: disableEmployeeAccount,
    }[action];
    onAccountChange(await call(account.id));
  }

  const asked = asking ? CONFIRMATIONS[asking] : null;
  return (
    <>
      <header className={styles.drawerHeader}>
        {picture ? (
          <img className={styles.avatarLarge} src={picture} alt="" />
        ) : (
          <span className={styles.avatarLarge} aria-hidden="true">
            {accountInitials(account.displayName)}
          </span>
        )}
        <div className={styles.drawerWho}>
          <h2 className={styles.drawerName}>{account.displayName}</h2>
          <span className={styles.muted}>{account.email}</span>
          <div className={styles.chips}>
            <Badge tone={toneOfColour(accountStatusColour(account.status))} dot>
              {accountStatusLabel(account.status)}
            </Badge>
            {account.mustChangePassword && (
              <Badge tone="warning" icon={<KeyRound size={12} />}>
                Must change password
              </Badge>
            )}
            <Badge tone="neutral">{machineLabel(account, rows)}</Badge>
          </div>
        </div>
      </header>

      <section className={styles.drawerSection} aria-labelledby="account-actions">
        <h3 id="account-actions" className={styles.caption}>
          ACCOUNT
        </h3>
        {handOver ? (
          <PasswordHandOverBox
            name={account.displayName}
            password={handOver}
            onDone={() => setHandOver(null)}
          />
        ) : actions.length > 0 ? (
          <div className={styles.actions}>
            {actions.map((action) => {
              const b = BUTTONS[action];
              return (
                <Button
                  edits
                  key={action}
                  variant={b.variant}
                  icon={b.icon}
                  disabled={running !== null}
                  busy={running === action}
                  busyLabel="…"
                  onClick={() => {
                    setNotice(null);
                    if (action === 'resetLink') void sendResetLink();
                    else setAsking(action);
                  }}
                >
                  {b.label}
                </Button>
              );
            })}
          </div>
        ) : account.status === 'Disabled' ? (
          <p className={styles.muted}>
            This account is disabled and cannot sign in. Re-enabling isn&apos;t wired up yet — recreate the
            account if the worker needs access again.
          </p>
        ) : account.status === 'Rejected' ? null : (
          <p className={styles.muted}>Only a Super Administrator can change employee accounts.</p>
        )}
        {notice && (
          <p role={notice.tone === 'error' ? 'alert' : 'status'} className={styles[notice.tone]}>
            {notice.text}
          </p>
        )}
      </section>

      {GuardPanel && account.virtualMachineId && (
        <section className={styles.drawerSection}>
          <GuardPanel vmId={account.virtualMachineId} canEdit={canEditGuard} />
        </section>
      )}

      <ConfirmDialog
        open={asked !== null}
        title={asked?.title ?? ''}
        subject={asked?.question(account.displayName)}
        body={asked?.text}
        tone={asked?.tone}
        confirmLabel={asked?.confirm ?? ''}
        busyLabel={asked?.busy ?? ''}
        onConfirm={() => (asking ? confirmed(asking) : undefined)}
        onConfirmed={() => {
          if (asked && asking !== 'generatePassword') setNotice({ tone: 'success', text: asked.notice });
          setAsking(null);
        }}
        onClose={() => setAsking(null)}
      />
    </>
  );
}
