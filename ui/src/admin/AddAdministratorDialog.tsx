// "Add Administrator": name, email, role, temporary password and, for roles scoped to a tenant, the
// organisation. The account is created first and then assigned; an assignment that fails is reported,
// never passed off as success.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { Select, TextField } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { failureText } from '../kit/failure';
import { assignAdministratorOrganization, createAdministrator } from './api';
import { ROLES, checkAddAdministrator, type AddAdministratorErrors } from './accessRules';
import { AdminDialogContent } from './AdminDialog';
import type { Organization } from './types';
import type { Role } from '../frame/sections';
import styles from './Administrators.module.css';

export interface AddAdministratorDialogProps {
  open: boolean;
  organizations: readonly Organization[];
  onClose: () => void;
  onCreated: () => void;
}

export function AddAdministratorDialog(props: AddAdministratorDialogProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <AddBody {...props} />}</ModalDialog>;
}

function AddBody({ organizations, onClose, onCreated }: AddAdministratorDialogProps): ReactElement {
  const [displayName, setDisplayName] = useState('');
  const [email, setEmail] = useState('');
  const [role, setRole] = useState<Role>('ReadOnlyMonitor');
  const [temporaryPassword, setTemporaryPassword] = useState('');
  const [organizationId, setOrganizationId] = useState('');
  const [errors, setErrors] = useState<AddAdministratorErrors>({});
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notAssigned, setNotAssigned] = useState<string | null>(null);
  const isSuper = role === 'SuperAdministrator';
  const close = (): void => {
    if (!busy) onClose();
  };

  async function submit(event: FormEvent): Promise<void> {
    event.preventDefault();
    if (busy) return;
    const found = checkAddAdministrator({ displayName, email, temporaryPassword });
    setErrors(found);
    if (Object.keys(found).length > 0) return;
    setBusy(true);
    setError(null);
    let created;
    try {
      created = await createAdministrator({
        email: email.trim(),
        displayName: displayName.trim(),
        role: ROLES.find((r) => r.value === role)!.code,
        temporaryPassword,
      });
    } catch (caught) {
      setError(failureText(caught, 'Failed to create administrator.'));
      setBusy(false);
      return;
    }
    onCreated();
    if (!isSuper && organizationId !== '') {
      try {
        await assignAdministratorOrganization(created.id, organizationId);
      } catch (caught) {
        setNotAssigned(failureText(caught, 'Failed to assign administrator.'));
        setBusy(false);
        return;
      }
      onCreated();
    }
    setBusy(false);
    onClose();
  }

  if (notAssigned !== null) {
    return (
      <AdminDialogContent
        title="Add Administrator"
        subtitle="Grant portal access to a new admin"
        onClose={onClose}
        footer={
          <Button variant="primary" onClick={onClose}>
            Close
          </Button>
        }
      >
        <p role="alert" className={styles.warning}>
          Administrator created, but the organisation was not assigned: {notAssigned}
        </p>
      </AdminDialogContent>
    );
  }

  return (
    <AdminDialogContent
      title="Add Administrator"
      subtitle="Grant portal access to a new admin"
      onClose={close}
    >
      <form onSubmit={(e) => void submit(e)} noValidate className={styles.page}>
        <TextField
          label="FULL NAME *"
          value={displayName}
          error={errors.displayName}
          onChange={(e) => setDisplayName(e.target.value)}
          disabled={busy}
        />
        <TextField
          label="WORK EMAIL *"
          type="email"
          value={email}
          error={errors.email}
          onChange={(e) => setEmail(e.target.value)}
          disabled={busy}
        />
        <fieldset className={styles.roleChoices}>
          <legend className={styles.sectionTitle}>ROLE *</legend>
          {ROLES.map((r) => (
            <label key={r.value} className={styles.roleChoice}>
              <input
                type="radio"
                name="role"
                value={r.value}
                checked={role === r.value}
                onChange={() => setRole(r.value)}
                disabled={busy}
              />
              <span>
                {r.label}
                {role === r.value && (
                  <ul>
                    {r.points.map((p) => (
                      <li key={p}>{p}</li>
                    ))}
                  </ul>
                )}
              </span>
            </label>
          ))}
        </fieldset>
        <TextField
          label="TEMPORARY PASSWORD *"
          type="password"
          autoComplete="new-password"
          placeholder="Min 8 characters"
          hint="The admin will be required to change this on first login."
          value={temporaryPassword}
          error={errors.temporaryPassword}
          onChange={(e) => setTemporaryPassword(e.target.value)}
          disabled={busy}
        />
        <Select
          label="ORGANISATION"
          value={isSuper ? '' : organizationId}
          disabled={busy || isSuper}
          onChange={(e) => setOrganizationId(e.target.value)}
          options={[
            { value: '', label: '— Unassigned —' },
            ...organizations.map((o) => ({ value: o.id, label: o.name })),
          ]}
          hint={
            isSuper
              ? "Super Administrators are cross-tenant and aren't scoped to an organisation."
              : 'Scope this admin to a tenant. You can change it any time from the Access action.'
          }
        />
        <DialogError text={error} />
        <div className={styles.formActions}>
          <Button disabled={busy} onClick={close}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" busy={busy} busyLabel=" Saving…">
            Add Administrator
          </Button>
        </div>
      </form>
    </AdminDialogContent>
  );
}
