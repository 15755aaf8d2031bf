// The organisations panel: create and rename tenants, require MFA per tenant, and place machines in them.
import { useState } from 'react';
import type { KeyboardEvent, ReactElement } from 'react';
import { Check, Pencil, Plus, ShieldCheck, ShieldOff } from 'lucide-react';
import { Button, IconButton } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { TextField } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { Spinner } from '../kit/Spinner';
import { failureText } from '../kit/failure';
import { useReadOnly } from '../kit/readOnly';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { useEstate } from '../frame/hooks';
import { machineOptions } from '../workstations/machineOptions';
import {
  assignMachineOrganization,
  createOrganization,
  loadOrganizations,
  renameOrganization,
  setOrganizationRequireMfa,
} from './api';
import { plural } from './accessRules';
import { AdminDialogContent } from './AdminDialog';
import type { Organization } from './types';
import styles from './Administrators.module.css';

export interface OrganizationsPanelProps {
  open: boolean;
  onClose: () => void;
  onChanged: () => void;
}

export function OrganizationsPanel(props: OrganizationsPanelProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <OrganizationsBody {...props} />}</ModalDialog>;
}

function OrganizationsBody({ onClose, onChanged }: OrganizationsPanelProps): ReactElement {
  const orgs = useGuardedLoad(loadOrganizations, 'Failed to load organisations.', { keepData: true });
  // The machines the frame holds; an assignment made here shows at once and reloads the frame's list.
  const estate = useEstate();
  const machines = estate.loading && estate.rows.length === 0 ? null : machineOptions(estate.rows);
  const [name, setName] = useState('');
  const readOnly = useReadOnly();
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [shownOrg, setShownOrg] = useState<Record<string, string | null>>({});
  // Escape reaches the dialog before the field: while a name is being edited it only leaves editing.
  const [editingId, setEditingId] = useState<string | null>(null);
  const { reload: reloadOrgs } = orgs;

  async function change(action: () => Promise<void>, fallback: string): Promise<boolean> {
    setError(null);
    try {
      await action();
      reloadOrgs();
      onChanged();
      return true;
    } catch (caught) {
      setError(failureText(caught, fallback));
      return false;
    }
  }

  async function create(): Promise<void> {
    const trimmed = name.trim();
    if (trimmed === '' || creating) return;
    setCreating(true);
    if (await change(() => createOrganization(trimmed), 'Failed to create organisation.')) setName('');
    setCreating(false);
  }

  async function assign(vmId: string, value: string): Promise<void> {
    const next = value === '' ? null : value;
    setShownOrg((s) => ({ ...s, [vmId]: next }));
    const ok = await change(() => assignMachineOrganization(vmId, next), 'Failed to assign virtual machine.');
    // Done: what this dialog set is newer than the frame's rows until they are read again. Refused: the
    // machine shows what the rows say.
    if (ok) void estate.refresh();
    else
      setShownOrg((s) => {
        const rest = { ...s };
        delete rest[vmId];
        return rest;
      });
  }

  const list = orgs.data;
  const orgName = (id: string): string => list?.find((o) => o.id === id)?.name ?? '—';

  return (
    <AdminDialogContent
      title="Organisations"
      subtitle="Tenants that bound who can see which VMs"
      onClose={() => (editingId !== null ? setEditingId(null) : onClose())}
      footer={
        <Button variant="primary" onClick={onClose}>
          Done
        </Button>
      }
    >
      <div className={styles.inlineForm}>
        <TextField
          label="New organisation name"
          hideLabel
          placeholder="New organisation name"
          value={name}
          onChange={(e) => setName(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') {
              e.preventDefault();
              void create();
            }
          }}
        />
        <Button
          edits
          variant="primary"
          icon={<Plus size={16} />}
          busy={creating}
          disabled={name.trim() === ''}
          onClick={() => void create()}
        >
          Create
        </Button>
      </div>

      <h3 className={styles.sectionTitle}>ORGANISATIONS</h3>
      {list === null && orgs.loading ? (
        <Spinner label="Loading organisations" />
      ) : list === null || list.length === 0 ? (
        orgs.error ? null : (
          <p className={styles.hint}>No organisations yet. Create one above.</p>
        )
      ) : (
        <ul className={styles.list} aria-label="Organisations">
          {list.map((o) => (
            <OrganizationRow
              key={o.id}
              org={o}
              editing={editingId === o.id}
              onEditing={(on) => setEditingId(on ? o.id : null)}
              onToggleMfa={() =>
                void change(
                  () => setOrganizationRequireMfa(o.id, !o.requireMfa),
                  'Failed to update MFA requirement.',
                )
              }
              onRename={(next) =>
                change(() => renameOrganization(o.id, next), 'Failed to rename organisation.')
              }
            />
          ))}
        </ul>
      )}

      <h3 className={styles.sectionTitle}>VIRTUAL MACHINE ASSIGNMENT</h3>
      {machines !== null && machines.length === 0 ? (
        <p className={styles.hint}>No virtual machines.</p>
      ) : (
        <ul className={styles.list} aria-label="Virtual machine assignment">
          {(machines ?? []).map((m) => {
            const org = m.id in shownOrg ? shownOrg[m.id]! : (m.organizationId ?? null);
            return (
              <li key={m.id} className={styles.listRow}>
                <span className={styles.listRowText}>
                  <span>{m.name}</span>
                  <span className={styles.muted}>
                    {m.employeeName || m.vmCode}
                    {m.organizationId ? ` · ${orgName(m.organizationId)}` : ''}
                  </span>
                </span>
                <select
                  className={styles.inlineSelect}
                  aria-label={`Organisation of ${m.name}`}
                  value={org ?? ''}
                  disabled={readOnly}
                  onChange={(e) => void assign(m.id, e.target.value)}
                >
                  <option value="">Unassigned</option>
                  {(list ?? []).map((o) => (
                    <option key={o.id} value={o.id}>
                      {o.name}
                    </option>
                  ))}
                </select>
              </li>
            );
          })}
        </ul>
      )}
      <DialogError text={error ?? orgs.error} />
    </AdminDialogContent>
  );
}

function OrganizationRow({
  org,
  editing,
  onEditing: setEditing,
  onToggleMfa,
  onRename,
}: {
  org: Organization;
  editing: boolean;
  onEditing: (on: boolean) => void;
  onToggleMfa: () => void;
  onRename: (name: string) => Promise<boolean>;
}): ReactElement {
  const [draft, setDraft] = useState(org.name);

  async function save(): Promise<void> {
    const trimmed = draft.trim();
    // A blank name just leaves editing; a failed rename keeps the field open.
    if (trimmed === '') return setEditing(false);
    if (await onRename(trimmed)) setEditing(false);
  }

  function onKey(e: KeyboardEvent<HTMLInputElement>): void {
    if (e.key === 'Enter') {
      e.preventDefault();
      void save();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      setEditing(false);
    }
  }

  return (
    <li className={styles.listRow}>
      <span className={styles.listRowText}>
        {editing ? (
          <TextField
            label={`Rename ${org.name}`}
            hideLabel
            autoFocus
            value={draft}
            onChange={(e) => setDraft(e.target.value)}
            onKeyDown={onKey}
          />
        ) : (
          <span>{org.name}</span>
        )}
        <span className={styles.muted}>
          {plural(org.administratorCount, 'admin')} · {plural(org.virtualMachineCount, 'VM')}
        </span>
      </span>
      <span className={styles.rowActions}>
        <Button
          edits
          size="sm"
          variant={org.requireMfa ? 'primary' : 'ghost'}
          icon={org.requireMfa ? <ShieldCheck size={14} /> : <ShieldOff size={14} />}
          title={
            org.requireMfa
              ? 'MFA required for all admins in this organisation'
              : 'MFA optional for this organisation'
          }
          onClick={onToggleMfa}
        >
          {org.requireMfa ? 'MFA required' : 'MFA optional'}
        </Button>
        {editing ? (
          <IconButton edits label="Save name" icon={<Check size={16} />} onClick={() => void save()} />
        ) : (
          <IconButton
            edits
            label={`Rename ${org.name}`}
            icon={<Pencil size={16} />}
            onClick={() => {
              setDraft(org.name);
              setEditing(true);
            }}
          />
        )}
      </span>
    </li>
  );
}
