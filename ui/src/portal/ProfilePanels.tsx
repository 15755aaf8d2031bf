// The profile summary card, the profile form with its photo, and the password change.
import { useRef, useState } from 'react';
import type { ReactElement, RefObject } from 'react';
import { Button } from '../kit/Button';
import { failureText } from '../kit/failure';
import { changeEmployeePassword } from '../session/employeeAuth';
import type { EmployeeProfile } from '../session/types';
import { Card, OptionsMenu } from './OptionsMenu';
import { preparePhoto } from './photo';
import { saveOwnProfile, setOwnAvatar } from './workspaceApi';
import { WorkspaceAvatar } from './WorkspaceAvatar';
import styles from './Workspace.module.css';

export function ProfileSummaryCard({
  profile,
  onEdit,
}: {
  profile: EmployeeProfile;
  onEdit: () => void;
}): ReactElement {
  return (
    <Card
      title="Your profile"
      menu={<OptionsMenu label="Profile options" actions={[{ label: 'Edit profile', onSelect: onEdit }]} />}
    >
      <div className={styles.profileSummary}>
        <WorkspaceAvatar name={profile.displayName} url={profile.avatarUrl} size={96} />
        <p className={styles.profileName}>{profile.displayName}</p>
        <p className={styles.muted}>{profile.jobTitle || 'Employee'}</p>
        <p className={styles.chips}>
          <span className={styles.chipGreen}>{profile.status === 'Active' ? 'Active' : profile.status}</span>
          {profile.email && <span className={styles.chip}>{profile.email}</span>}
        </p>
        <p className={styles.quote} aria-hidden="true">
          “Same focus. <span>A brighter tomorrow.”</span>
        </p>
      </div>
    </Card>
  );
}

function Photo({
  profile,
  onProfileChange,
}: {
  profile: EmployeeProfile;
  onProfileChange: (p: EmployeeProfile) => void;
}): ReactElement {
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const hasPhoto = Boolean(profile.avatarUrl);

  const upload = async (file: File | undefined): Promise<void> => {
    if (!file) return;
    setBusy(true);
    setError(null);
    try {
      onProfileChange(await setOwnAvatar(await preparePhoto(file)));
    } catch (caught) {
      setError(failureText(caught, 'Upload failed.'));
    } finally {
      setBusy(false);
      // The same file can be chosen again.
      if (input.current) input.current.value = '';
    }
  };
  const remove = async (): Promise<void> => {
    setBusy(true);
    setError(null);
    try {
      onProfileChange(await setOwnAvatar(null));
    } catch (caught) {
      setError(failureText(caught, 'Failed to remove.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className={styles.photo}>
      <WorkspaceAvatar name={profile.displayName} url={profile.avatarUrl} size={88} />
      <div className={styles.photoActions}>
        <input
          ref={input}
          type="file"
          accept="image/*"
          hidden
          aria-label="Choose a photo"
          onChange={(e) => void upload(e.target.files?.[0])}
        />
        <div className={styles.row}>
          <Button size="sm" busy={busy} busyLabel="Uploading…" onClick={() => input.current?.click()}>
            {hasPhoto ? 'Change photo' : 'Upload photo'}
          </Button>
          {hasPhoto && !busy && (
            <Button size="sm" variant="ghost" onClick={() => void remove()}>
              Remove
            </Button>
          )}
        </div>
        <p className={styles.muted}>JPG or PNG — a square photo looks best.</p>
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
      </div>
    </div>
  );
}

export function ProfileFormCard({
  profile,
  onProfileChange,
  nameRef,
}: {
  profile: EmployeeProfile;
  onProfileChange: (p: EmployeeProfile) => void;
  nameRef: RefObject<HTMLInputElement | null>;
}): ReactElement {
  const fromProfile = () => ({
    displayName: profile.displayName ?? '',
    jobTitle: profile.jobTitle ?? '',
    phone: profile.phone ?? '',
  });
  const [fields, setFields] = useState(fromProfile);
  const [busy, setBusy] = useState(false);
  const [saved, setSaved] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const edit = (name: keyof typeof fields, value: string): void => {
    setFields((f) => ({ ...f, [name]: value }));
    setSaved(false);
  };
  const reset = (): void => {
    setFields(fromProfile());
    setSaved(false);
    setError(null);
  };
  const save = async (): Promise<void> => {
    setBusy(true);
    setError(null);
    try {
      onProfileChange(await saveOwnProfile(fields));
      setSaved(true);
    } catch (caught) {
      setError(failureText(caught, 'Failed to save.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Card
      title="My profile"
      menu={
        <OptionsMenu label="Profile form options" actions={[{ label: 'Reset changes', onSelect: reset }]} />
      }
    >
      <Photo profile={profile} onProfileChange={onProfileChange} />
      <form
        className={styles.form}
        onSubmit={(e) => {
          e.preventDefault();
          void save();
        }}
      >
        <label className={styles.field}>
          Name
          <input
            ref={nameRef}
            value={fields.displayName}
            onChange={(e) => edit('displayName', e.target.value)}
          />
        </label>
        <label className={styles.field}>
          Job title
          <input value={fields.jobTitle} onChange={(e) => edit('jobTitle', e.target.value)} />
        </label>
        <label className={styles.field}>
          Phone
          <input
            type="tel"
            placeholder="optional"
            value={fields.phone}
            onChange={(e) => edit('phone', e.target.value)}
          />
        </label>
        <label className={styles.field}>
          Email
          <input value={profile.email ?? ''} readOnly />
        </label>
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
        <Button type="submit" variant="primary" busy={busy} busyLabel="Saving…">
          {saved ? 'Saved ✓' : 'Save Profile'}
        </Button>
      </form>
    </Card>
  );
}

export function PasswordCard({
  onProfileChange,
  currentRef,
}: {
  onProfileChange: (p: EmployeeProfile) => void;
  currentRef: RefObject<HTMLInputElement | null>;
}): ReactElement {
  const empty = { current: '', next: '', confirm: '' };
  const [fields, setFields] = useState(empty);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const edit = (name: keyof typeof empty, value: string): void => {
    setFields((f) => ({ ...f, [name]: value }));
    setDone(false);
  };
  const clear = (): void => {
    setFields(empty);
    setError(null);
    setDone(false);
  };
  const submit = async (): Promise<void> => {
    setError(null);
    if (fields.next !== fields.confirm) {
      setError('The two new passwords do not match.');
      return;
    }
    setBusy(true);
    try {
      onProfileChange(await changeEmployeePassword(fields.current, fields.next));
      setFields(empty);
      setDone(true);
    } catch (caught) {
      setError(failureText(caught, 'Failed to change your password.'));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Card
      title="Change password"
      menu={<OptionsMenu label="Password options" actions={[{ label: 'Clear fields', onSelect: clear }]} />}
    >
      <form
        className={styles.form}
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <label className={styles.field}>
          Current password
          <input
            ref={currentRef}
            type="password"
            autoComplete="current-password"
            placeholder="Enter current password"
            value={fields.current}
            onChange={(e) => edit('current', e.target.value)}
          />
        </label>
        <label className={styles.field}>
          New password
          <input
            type="password"
            autoComplete="new-password"
            placeholder="At least 12 characters"
            value={fields.next}
            onChange={(e) => edit('next', e.target.value)}
          />
        </label>
        <label className={styles.field}>
          Confirm new password
          <input
            type="password"
            autoComplete="new-password"
            placeholder="Confirm new password"
            value={fields.confirm}
            onChange={(e) => edit('confirm', e.target.value)}
          />
        </label>
        {error && (
          <p className={styles.error} role="alert">
            {error}
          </p>
        )}
        <Button type="submit" variant="primary" busy={busy} busyLabel="Saving…">
          {done ? 'Password changed ✓' : 'Change Password'}
        </Button>
      </form>
    </Card>
  );
}
