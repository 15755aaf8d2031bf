// The single sign-on panel: the OIDC connections per organisation, without their secrets, with a form to
// add or edit one and a question before deleting one.
import { useState } from 'react';
import type { FormEvent, ReactElement } from 'react';
import { Pencil, Plus, Trash2 } from 'lucide-react';
import { Badge } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { DialogError } from '../kit/DialogError';
import { Select, TextField } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { Spinner } from '../kit/Spinner';
import { failureText } from '../kit/failure';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import {
  createSsoConnection,
  deleteSsoConnection,
  loadOrganizations,
  loadSsoConnections,
  updateSsoConnection,
} from './api';
import { AdminDialogContent } from './AdminDialog';
import { SSO_ROLES, editConnectionForm, grantsSuperToEveryone, newConnectionForm } from './ssoForm';
import type { Organization, SsoConnection, SsoConnectionForm, SsoRole } from './types';
import styles from './Administrators.module.css';

export interface SsoPanelProps {
  open: boolean;
  onClose: () => void;
  onChanged: () => void;
}

export function SsoPanel(props: SsoPanelProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <SsoBody {...props} />}</ModalDialog>;
}

type Editing = { id: string | null; form: SsoConnectionForm } | null;

function SsoBody({ onClose, onChanged }: SsoPanelProps): ReactElement {
  const connections = useGuardedLoad(loadSsoConnections, 'Failed to load SSO connections.', {
    keepData: true,
  });
  const orgs = useGuardedLoad(loadOrganizations, 'Failed to load organisations.');
  const organizations: readonly Organization[] = orgs.data ?? [];
  const [editing, setEditing] = useState<Editing>(null);
  const [deleting, setDeleting] = useState<SsoConnection | null>(null);
  const orgName = (id: string | null): string => organizations.find((o) => o.id === id)?.name ?? '—';

  const saved = (): void => {
    setEditing(null);
    connections.reload();
    onChanged();
  };

  if (editing !== null) {
    return (
      <ConnectionForm
        editing={editing}
        organizations={organizations}
        onCancel={() => setEditing(null)}
        onSaved={saved}
      />
    );
  }

  const list = connections.data;
  return (
    <AdminDialogContent
      title="Single Sign-On"
      subtitle="OIDC identity providers, per organisation"
      onClose={onClose}
      footer={
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      }
    >
      <div>
        <Button
          edits
          variant="primary"
          icon={<Plus size={16} />}
          onClick={() => setEditing({ id: null, form: newConnectionForm(organizations) })}
        >
          Add connection
        </Button>
      </div>
      {connections.error ? (
        <DialogError text={connections.error} />
      ) : list === null ? (
        <Spinner label="Loading SSO connections" />
      ) : list.length === 0 ? (
        <p className={styles.hint}>No SSO connections yet. Add one above.</p>
      ) : (
        <ul className={styles.list} aria-label="SSO connections">
          {list.map((c) => (
            <li key={c.id} className={styles.listRow}>
              <span className={styles.listRowText}>
                <span>
                  {c.displayName}
                  <span className={styles.tags}>
                    <Badge tone={c.enabled ? 'success' : 'neutral'}>
                      {c.enabled ? 'enabled' : 'disabled'}
                    </Badge>
                    {c.jitProvisioningEnabled && <Badge tone="info">JIT</Badge>}
                  </span>
                </span>
                <span className={styles.muted}>
                  {orgName(c.organizationId)} · {c.authority}
                </span>
              </span>
              <span className={styles.rowActions}>
                <IconButton
                  edits
                  label={`Edit ${c.displayName}`}
                  icon={<Pencil size={16} />}
                  onClick={() => setEditing({ id: c.id, form: editConnectionForm(c) })}
                />
                <IconButton
                  edits
                  label={`Delete ${c.displayName}`}
                  icon={<Trash2 size={16} />}
                  variant="dangerSubtle"
                  onClick={() => setDeleting(c)}
                />
              </span>
            </li>
          ))}
        </ul>
      )}
      <ConfirmDialog
        open={deleting !== null}
        tone="danger"
        title="Delete SSO connection?"
        subject={deleting ? `${deleting.displayName} · ${orgName(deleting.organizationId)}` : undefined}
        body={
          deleting ? (
            <p>
              <strong>{deleting.displayName}</strong> will be removed from{' '}
              <strong>{orgName(deleting.organizationId)}</strong>. Its administrators can no longer sign in
              with it.
            </p>
          ) : undefined
        }
        confirmLabel="Delete connection"
        busyLabel="Deleting…"
        onConfirm={() => (deleting ? deleteSsoConnection(deleting.id) : undefined)}
        onConfirmed={() => {
          setDeleting(null);
          connections.reload();
          onChanged();
        }}
        onClose={() => setDeleting(null)}
      />
    </AdminDialogContent>
  );
}

function ConnectionForm({
  editing,
  organizations,
  onCancel,
  onSaved,
}: {
  editing: NonNullable<Editing>;
  organizations: readonly Organization[];
  onCancel: () => void;
  onSaved: () => void;
}): ReactElement {
  const [form, setForm] = useState<SsoConnectionForm>(editing.form);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [confirmingSuper, setConfirmingSuper] = useState(false);
  const isEdit = editing.id !== null;
  const set = <K extends keyof SsoConnectionForm>(key: K, value: SsoConnectionForm[K]): void =>
    setForm((f) => ({ ...f, [key]: value }));

  async function send(): Promise<void> {
    setBusy(true);
    setError(null);
    try {
      if (editing.id === null) await createSsoConnection(form);
      else await updateSsoConnection(editing.id, form);
      onSaved();
    } catch (caught) {
      setError(
        failureText(caught, isEdit ? 'Failed to update SSO connection.' : 'Failed to create SSO connection.'),
      );
      setBusy(false);
    }
  }

  function submit(event: FormEvent): void {
    event.preventDefault();
    if (busy) return;
    // Everyone at the provider would become a Super Administrator: ask before saving that.
    if (grantsSuperToEveryone(form)) setConfirmingSuper(true);
    else void send();
  }

  return (
    <AdminDialogContent
      title={isEdit ? 'Edit connection' : 'New connection'}
      subtitle="OIDC identity providers, per organisation"
      onClose={() => !busy && onCancel()}
    >
      <form onSubmit={submit} noValidate className={styles.page}>
        <Select
          label="Organisation"
          value={form.organizationId}
          onChange={(e) => set('organizationId', e.target.value)}
          placeholder="Select…"
          options={organizations.map((o) => ({ value: o.id, label: o.name }))}
        />
        <TextField
          label="Display name (shown on the login page)"
          placeholder="Acme Entra ID"
          value={form.displayName}
          onChange={(e) => set('displayName', e.target.value)}
        />
        <TextField
          label="Authority (issuer URL)"
          placeholder="https://login.example.com/{tenant-id}/v2.0"
          value={form.authority}
          onChange={(e) => set('authority', e.target.value)}
        />
        <TextField
          label="Client ID"
          value={form.clientId}
          onChange={(e) => set('clientId', e.target.value)}
        />
        <TextField
          label={isEdit ? 'Client secret (blank = keep)' : 'Client secret'}
          type="password"
          autoComplete="new-password"
          placeholder={isEdit ? '••••••••' : undefined}
          value={form.clientSecret}
          onChange={(e) => set('clientSecret', e.target.value)}
        />
        <TextField
          label="Allowed email domains (comma-separated, optional)"
          placeholder="acme.com, acme.co.uk"
          value={form.allowedEmailDomains}
          onChange={(e) => set('allowedEmailDomains', e.target.value)}
        />
        <Select
          label="Default role for new users (JIT)"
          value={form.defaultRole}
          onChange={(e) => set('defaultRole', e.target.value as SsoRole)}
          options={SSO_ROLES}
        />
        <div className={styles.checkRow}>
          <label className={styles.check}>
            <input
              type="checkbox"
              checked={form.jitProvisioningEnabled}
              onChange={(e) => set('jitProvisioningEnabled', e.target.checked)}
            />
            Auto-create users (JIT)
          </label>
          <label className={styles.check}>
            <input
              type="checkbox"
              checked={form.enabled}
              onChange={(e) => set('enabled', e.target.checked)}
            />
            Enabled
          </label>
        </div>
        <DialogError text={error} />
        <div className={styles.formActions}>
          <Button disabled={busy} onClick={onCancel}>
            Cancel
          </Button>
          <Button type="submit" variant="primary" busy={busy} busyLabel="Saving…">
            Save
          </Button>
        </div>
      </form>
      <ConfirmDialog
        open={confirmingSuper}
        tone="danger"
        title="Make every new user a Super Administrator?"
        subject={form.displayName || undefined}
        body={
          <p>
            With automatic creation on and the default role Super Administrator, everyone who can sign in at
            this identity provider becomes a Super Administrator at their first sign-in: unrestricted and
            cross-tenant.
          </p>
        }
        confirmLabel="Save anyway"
        busyLabel="Saving…"
        onConfirm={() => {
          setConfirmingSuper(false);
        }}
        onConfirmed={() => void send()}
        onClose={() => setConfirmingSuper(false)}
      />
    </AdminDialogContent>
  );
}
