// The Administrators page: the accounts that can sign in to the console, with their roles, organisations
// and status, and the dialogs that manage them.
import { useCallback, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Building2, KeyRound, Plus, ShieldCheck, UserCheck, UserX, Users } from 'lucide-react';
import { useFrameSession } from '../frame/hooks';
import { Avatar } from '../kit/Avatar';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { ConfirmDialog } from '../kit/ConfirmDialog';
import { DataTable } from '../kit/DataTable';
import { Panel } from '../kit/Panel';
import { failureText } from '../kit/failure';
import { useReadOnly } from '../kit/readOnly';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import {
  assignAdministratorOrganization,
  disableAdministrator,
  loadAdministrators,
  loadOrganizations,
  reactivateAdministrator,
} from './api';
import { plural, roleInfo, statusPresentation } from './accessRules';
import type { AdministratorRecord, Organization } from './types';
import { AccessDialog } from './AccessDialog';
import { AddAdministratorDialog } from './AddAdministratorDialog';
import { OrganizationsPanel } from './OrganizationsPanel';
import { ResetPasswordDialog } from './ResetPasswordDialog';
import { SsoPanel } from './SsoPanel';
import { VmAccessDialog } from './VmAccessDialog';
import styles from './Administrators.module.css';

const COLUMNS = ['Administrator', 'Email', 'Role', 'Organisation', 'Status', 'Last Login', 'Actions'];

type Open =
  | { kind: 'add' }
  | { kind: 'organisations' }
  | { kind: 'sso' }
  | { kind: 'access' | 'permissions' | 'reset' | 'status'; admin: AdministratorRecord }
  | null;

export function AdministratorsPage(): ReactElement {
  const { me } = useFrameSession();
  const admins = useGuardedLoad(loadAdministrators, 'Failed to load administrators.', { keepData: true });
  const orgs = useGuardedLoad(loadOrganizations, 'Failed to load organisations.', { keepData: true });
  const [open, setOpen] = useState<Open>(null);
  const organizations = useMemo(() => orgs.data ?? [], [orgs.data]);
  const list = admins.data;
  const { reload: reloadAdmins } = admins;
  const { reload: reloadOrgs } = orgs;
  const reloadBoth = useCallback(() => {
    reloadAdmins();
    reloadOrgs();
  }, [reloadAdmins, reloadOrgs]);
  const close = (): void => setOpen(null);

  const active = list?.filter((a) => a.status === 'Active').length ?? 0;
  const disabled = list?.filter((a) => a.status === 'Disabled').length ?? 0;
  const orgName = (id: string | null): string | null =>
    id === null ? null : (organizations.find((o) => o.id === id)?.name ?? null);

  if (admins.error && list === null) {
    return (
      <div className={styles.page}>
        <h1 className={styles.title}>Administrators</h1>
        <p role="alert">{admins.error}</p>
      </div>
    );
  }

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>Administrators</h1>
          <p className={styles.summary}>
            {active} active · {disabled} disabled · {organizations.length} organisation
            {organizations.length === 1 ? '' : 's'}
          </p>
        </div>
        <div className={styles.actions}>
          <Button icon={<Building2 size={16} />} onClick={() => setOpen({ kind: 'organisations' })}>
            Organisations
          </Button>
          <Button icon={<ShieldCheck size={16} />} onClick={() => setOpen({ kind: 'sso' })}>
            Single Sign-On
          </Button>
          <Button edits variant="primary" icon={<Plus size={16} />} onClick={() => setOpen({ kind: 'add' })}>
            Add Administrator
          </Button>
        </div>
      </header>

      <div className={styles.tiles}>
        <Tile
          label="Administrators"
          value={list?.length ?? 0}
          foot="dashboard accounts"
          icon={<Users size={16} />}
        />
        <Tile label="Active" value={active} foot="can sign in" icon={<UserCheck size={16} />} />
        <Tile label="Disabled" value={disabled} foot="access revoked" icon={<UserX size={16} />} />
        <Tile
          label="Organisations"
          value={organizations.length}
          foot="tenants"
          icon={<Building2 size={16} />}
        />
      </div>

      <Panel flush glass className={styles.tableWrap}>
        {admins.loading && list === null ? (
          <p className={styles.footer}>Loading administrators…</p>
        ) : (
          <DataTable
            label="Administrators"
            columns={COLUMNS}
            rows={list}
            rowKey={(a) => a.id}
            loading={false}
            loadingLabel="Loading administrators…"
            empty="No administrators yet."
            rowClassName={(a) => (a.status === 'Disabled' ? styles.disabledRow : undefined)}
            renderCells={(a) => (
              <AdministratorCells
                admin={a}
                self={me?.id === a.id}
                organizations={organizations}
                organizationName={orgName(a.organizationId)}
                onAssigned={reloadAdmins}
                onOpen={(kind) => setOpen({ kind, admin: a })}
              />
            )}
          />
        )}
        <footer className={styles.footer}>{plural(list?.length ?? 0, 'administrator')} total</footer>
      </Panel>

      <AddAdministratorDialog
        open={open?.kind === 'add'}
        organizations={organizations}
        onClose={close}
        onCreated={reloadAdmins}
      />
      <OrganizationsPanel open={open?.kind === 'organisations'} onClose={close} onChanged={reloadBoth} />
      <SsoPanel open={open?.kind === 'sso'} onClose={close} onChanged={reloadBoth} />
      {open !== null && 'admin' in open && (
        <>
          <AccessDialog
            open={open.kind === 'access'}
            admin={open.admin}
            organizations={organizations}
            onClose={close}
            onChanged={reloadBoth}
          />
          <VmAccessDialog open={open.kind === 'permissions'} admin={open.admin} onClose={close} />
          <ResetPasswordDialog open={open.kind === 'reset'} admin={open.admin} onClose={close} />
          <StatusDialog
            admin={open.admin}
            open={open.kind === 'status'}
            onClose={close}
            onDone={reloadAdmins}
          />
        </>
      )}
    </div>
  );
}

function Tile({
  label,
  value,
  foot,
  icon,
}: {
  label: string;
  value: number;
  foot: string;
  icon: ReactElement;
}): ReactElement {
  return (
    <Panel glass flush>
      <div className={styles.tileBody}>
        <span className={styles.tileLabel}>
          {icon}
          {label}
        </span>
        <span className={styles.tileValue}>{value}</span>
        <span className={styles.tileFoot}>{foot}</span>
      </div>
    </Panel>
  );
}

const ROLE_CLASS = { purple: styles.rolePurple, blue: styles.roleBlue, grey: styles.roleGrey };

function AdministratorCells({
  admin,
  self,
  organizations,
  organizationName,
  onAssigned,
  onOpen,
}: {
  admin: AdministratorRecord;
  self: boolean;
  organizations: readonly Organization[];
  organizationName: string | null;
  onAssigned: () => void;
  onOpen: (kind: 'access' | 'permissions' | 'reset' | 'status') => void;
}): ReactElement {
  const role = roleInfo(admin.role);
  const status = statusPresentation(admin.status);
  const isSuper = admin.role === 'SuperAdministrator';
  return (
    <>
      <td>
        <div className={styles.who}>
          <Avatar name={admin.displayName} url={null} size={32} />
          <div className={styles.whoText}>
            <span>{admin.displayName}</span>
            {!isSuper && organizationName !== null && (
              <span className={styles.muted}>{organizationName}</span>
            )}
          </div>
        </div>
      </td>
      <td>{admin.email}</td>
      <td>
        <span className={role ? ROLE_CLASS[role.colour] : styles.roleGrey}>{role?.label ?? 'Unknown'}</span>
      </td>
      <td>
        {isSuper ? (
          'All tenants'
        ) : (
          <OrganizationCell admin={admin} organizations={organizations} onAssigned={onAssigned} />
        )}
      </td>
      <td>
        <Badge tone={toneOfColour(status.colour)} dot>
          {status.text}
        </Badge>
      </td>
      <td>{admin.lastLoginUtc ? new Date(admin.lastLoginUtc).toLocaleString() : 'Never'}</td>
      <td>
        <div className={styles.rowActions}>
          <Button
            edits
            size="sm"
            variant="ghost"
            icon={<ShieldCheck size={14} />}
            onClick={() => onOpen('access')}
          >
            Access
          </Button>
          <Button edits size="sm" variant="ghost" onClick={() => onOpen('permissions')}>
            Permissions
          </Button>
          <Button
            edits
            size="sm"
            variant="ghost"
            icon={<KeyRound size={14} />}
            onClick={() => onOpen('reset')}
          >
            Reset Password
          </Button>
          {admin.status !== 'Locked' && !self && (
            <Button
              edits
              size="sm"
              variant={admin.status === 'Disabled' ? 'ghost' : 'dangerSubtle'}
              onClick={() => onOpen('status')}
            >
              {admin.status === 'Disabled' ? 'Re-enable' : 'Disable'}
            </Button>
          )}
        </div>
      </td>
    </>
  );
}

/** Assigns at once; a failure shows beside the select, which returns to the stored organisation. */
function OrganizationCell({
  admin,
  organizations,
  onAssigned,
}: {
  admin: AdministratorRecord;
  organizations: readonly Organization[];
  onAssigned: () => void;
}): ReactElement {
  const [pending, setPending] = useState<string | null | undefined>(undefined);
  const [error, setError] = useState<string | null>(null);
  const readOnly = useReadOnly();
  const shown = pending !== undefined ? pending : admin.organizationId;

  async function assign(value: string): Promise<void> {
    const next = value === '' ? null : value;
    setPending(next);
    setError(null);
    try {
      await assignAdministratorOrganization(admin.id, next);
      onAssigned();
    } catch (caught) {
      setError(failureText(caught, 'Failed to assign administrator.'));
    } finally {
      setPending(undefined);
    }
  }

  return (
    <>
      <select
        className={styles.inlineSelect}
        aria-label={`Organisation of ${admin.displayName}`}
        title="Assign this administrator to an organisation (tenant)"
        value={shown ?? ''}
        disabled={pending !== undefined || readOnly}
        onChange={(e) => void assign(e.target.value)}
      >
        <option value="">Unassigned</option>
        {organizations.map((o) => (
          <option key={o.id} value={o.id}>
            {o.name}
          </option>
        ))}
      </select>
      {error && (
        <span role="alert" className={styles.cellError}>
          {error}
        </span>
      )}
    </>
  );
}

function StatusDialog({
  admin,
  open,
  onClose,
  onDone,
}: {
  admin: AdministratorRecord;
  open: boolean;
  onClose: () => void;
  onDone: () => void;
}): ReactElement {
  const enabling = admin.status === 'Disabled';
  return (
    <ConfirmDialog
      open={open}
      title={enabling ? 'Re-enable Administrator?' : 'Disable Administrator?'}
      tone={enabling ? 'primary' : 'danger'}
      body={
        enabling ? (
          <p>
            This will restore <strong>{admin.displayName}</strong>&apos;s access. They&apos;ll be able to log
            in immediately.
          </p>
        ) : (
          <p>
            <strong>{admin.displayName}</strong> will immediately lose access. All active sessions will be
            terminated.
          </p>
        )
      }
      confirmLabel={enabling ? 'Re-enable' : 'Disable Access'}
      busyLabel={enabling ? 'Re-enable' : 'Disable Access'}
      onConfirm={() => (enabling ? reactivateAdministrator(admin.id) : disableAdministrator(admin.id))}
      onConfirmed={() => {
        onClose();
        onDone();
      }}
      onClose={onClose}
    />
  );
}
