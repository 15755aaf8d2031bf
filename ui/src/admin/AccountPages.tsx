// The account dialog's smaller pages: the profile, the account settings and the security summary.
import { CircleCheck, CircleX, LogOut } from 'lucide-react';
import type { ReactElement, ReactNode } from 'react';
import { SERVICE_ORIGIN } from '../config';
import { Button } from '../kit/Button';
import { useFrameSession } from '../frame/hooks';
import { profileRoleText } from '../frame/profileMenu';
import { updateOwnAvatar } from './api';
import { PictureControl } from './PictureControl';
import { NOT_AVAILABLE, browserText, lastLoginText, localDateText, statusWord } from './profileTexts';
import styles from './AccountDialog.module.css';

function Rows({ rows }: { rows: readonly [string, ReactNode][] }): ReactElement {
  return (
    <dl className={styles.rows}>
      {rows.map(([label, value]) => (
        <div key={label} className={styles.row}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

export function ProfilePage(): ReactElement {
  const { me, setOwnRecord } = useFrameSession();
  const text = (value: string | null | undefined): string => value || NOT_AVAILABLE;
  return (
    <div className={styles.page}>
      <h3 className={styles.sectionTitle}>PROFILE PICTURE</h3>
      <PictureControl
        name={me?.displayName}
        url={me?.avatarUrl}
        onSave={async (dataUrl) => setOwnRecord(await updateOwnAvatar(dataUrl))}
      />
      <h3 className={styles.sectionTitle}>ACCOUNT DETAILS</h3>
      <Rows
        rows={[
          ['Full Name', text(me?.displayName)],
          ['Email', text(me?.email)],
          ['Role', me?.role ? profileRoleText(me.role) : NOT_AVAILABLE],
          ['Status', statusWord(me?.status)],
          ['Last Login', me ? lastLoginText(me.lastLoginUtc) : NOT_AVAILABLE],
          ['Member Since', localDateText(me?.createdUtc)],
        ]}
      />
      <p className={styles.note}>
        <span className={styles.dot} aria-hidden="true" /> Active session
      </p>
    </div>
  );
}

export function AccountSettingsPage(): ReactElement {
  const { me } = useFrameSession();
  return (
    <div className={styles.page}>
      <h3 className={styles.sectionTitle}>PERSONAL INFORMATION</h3>
      <label className={styles.readOnly}>
        <span>FULL NAME</span>
        <input readOnly value={me?.displayName ?? ''} />
      </label>
      <label className={styles.readOnly}>
        <span>EMAIL</span>
        <input readOnly value={me?.email ?? ''} />
      </label>
      <p className={styles.note}>
        Your name and email are managed by a Super Administrator. Times are shown in this browser&apos;s
        timezone.
      </p>
    </div>
  );
}

function Mark({ good, children }: { good: boolean; children: ReactNode }): ReactElement {
  return (
    <span className={good ? styles.good : styles.bad}>
      {good ? <CircleCheck size={14} aria-hidden="true" /> : <CircleX size={14} aria-hidden="true" />}{' '}
      {children}
    </span>
  );
}

function usesHttps(origin: string): boolean {
  try {
    return new URL(origin, window.location.href).protocol === 'https:';
  } catch {
    return false;
  }
}

export function SecurityPage({ onTerminate }: { onTerminate: () => void }): ReactElement {
  const encrypted = usesHttps(SERVICE_ORIGIN);
  return (
    <div className={styles.page}>
      <h3 className={styles.sectionTitle}>ACTIVE SESSION</h3>
      <Rows
        rows={[
          ['Browser', browserText(navigator.userAgent)],
          ['Platform', navigator.platform || 'Unknown'],
          ['Session ID', NOT_AVAILABLE],
          ['Login Time', NOT_AVAILABLE],
          ['IP Address', NOT_AVAILABLE],
        ]}
      />
      <h3 className={styles.sectionTitle}>SECURITY STATUS</h3>
      <Rows
        rows={[
          [
            'Server connection',
            <Mark good={encrypted}>{encrypted ? 'Encrypted (HTTPS)' : 'Not encrypted'}</Mark>,
          ],
          ['Two-factor auth', <Mark good>Available — see Two-Factor Auth</Mark>],
          ['Password strength', 'Not measured'],
          ['Last password change', NOT_AVAILABLE],
        ]}
      />
      <Button variant="danger" icon={<LogOut size={16} />} onClick={onTerminate}>
        {' Terminate This Session'}
      </Button>
    </div>
  );
}
