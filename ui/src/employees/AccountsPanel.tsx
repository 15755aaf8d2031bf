// "Employee accounts & GitHub Guard": the portal logins, with creation, management and deletion.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Settings2, Trash2, UserPlus } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { DataTable } from '../kit/DataTable';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { useCapabilityCheck } from '../frame/hooks';
import { Panel } from '../kit/Panel';
import { useReadOnly } from '../kit/readOnly';
import { failureText } from '../kit/failure';
import { useColumnFold } from '../kit/useColumnFold';
import { useRequestGuard } from '../kit/useRequestGuard';
import { ApiError } from '../service/errors';
import type { WorkstationRow } from '../workstations/types';
import {
  accountStatusColour,
  accountStatusLabel,
  machineLabel,
  mayManageAccounts,
  replaceAccount,
} from './accounts';
import { deleteEmployeeAccount, loadEmployeeAccounts } from './api';
import { AddEmployeeDialog } from './AddEmployeeDialog';
import { ManageDrawer } from './ManageDrawer';
import { accountInitials } from './people';
import type { EmployeeAccount } from './types';
import styles from './Employees.module.css';

type ListState =
  | { kind: 'loading' }
  | { kind: 'hidden' }
  | { kind: 'failed'; text: string }
  | { kind: 'ready'; accounts: EmployeeAccount[] };

const COLUMNS = ['Employee', 'Status', 'Machine', 'Last sign-in', 'Actions'];

function lastSignIn(utc: string | null): string {
  return utc ? new Date(utc).toLocaleDateString() : 'Never';
}

export interface AccountsPanelProps {
  rows: readonly WorkstationRow[];
  role: string | null;
}

export function AccountsPanel({ rows, role }: AccountsPanelProps): ReactElement | null {
  const guard = useRequestGuard();
  const { capabilities } = useCapabilityCheck();
  const readOnly = useReadOnly();
  const [state, setState] = useState<ListState>({ kind: 'loading' });
  // Last sign-in, then the machine, give way before the actions leave the panel.
  const tableBox = useRef<HTMLDivElement>(null);
  useColumnFold(tableBox, 2, state);
  const [adding, setAdding] = useState(false);
  const [managing, setManaging] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<EmployeeAccount | null>(null);
  const manager = mayManageAccounts(role);

  const load = useCallback(() => {
    const ticket = guard.begin();
    loadEmployeeAccounts().then(
      (accounts) => ticket.isCurrent() && setState({ kind: 'ready', accounts }),
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        // Administrators who may not see the accounts do not see the panel at all.
        if (caught instanceof ApiError && caught.status === 403) setState({ kind: 'hidden' });
        else setState({ kind: 'failed', text: failureText(caught, 'Failed to load employee accounts.') });
      },
    );
  }, [guard]);

  useEffect(load, [load]);

  if (state.kind === 'hidden') return null;
  const accounts = state.kind === 'ready' ? state.accounts : [];
  const open = accounts.find((a) => a.id === managing) ?? null;
  const update = (next: EmployeeAccount): void =>
    setState((s) => (s.kind === 'ready' ? { kind: 'ready', accounts: replaceAccount(s.accounts, next) } : s));

  return (
    <Panel
      glass
      flush
      title="Employee accounts & GitHub Guard"
      description="Create logins, hand over passwords, and set each person's guard controls."
      actions={
        manager && (
          <Button edits variant="primary" icon={<UserPlus size={16} />} onClick={() => setAdding(true)}>
            Add employee
          </Button>
        )
      }
    >
      {state.kind === 'loading' ? (
        <p className={styles.panelState} role="status">
          Loading accounts…
        </p>
      ) : state.kind === 'failed' ? (
        <p className={styles.panelError} role="alert">
          {state.text}
        </p>
      ) : accounts.length === 0 ? (
        <div className={styles.panelState}>
          <p className={styles.emptyTitle}>No employee accounts yet</p>
          <p className={styles.muted}>
            {manager
              ? 'Add one to give a worker a portal login and set their guard controls.'
              : 'Accounts created by a Super Administrator will appear here.'}
          </p>
        </div>
      ) : (
        <div ref={tableBox} className={styles.accountsTable}>
          <DataTable
            label="Employee accounts"
            columns={COLUMNS}
            rows={accounts}
            rowKey={(a) => a.id}
            loadingLabel="Loading accounts"
            empty={null}
            renderCells={(a) => (
              <>
                <td>
                  <div className={styles.person}>
                    <span className={styles.avatar} aria-hidden="true">
                      {accountInitials(a.displayName)}
                    </span>
                    <span className={styles.personText}>
                      <span className={styles.name}>{a.displayName}</span>
                      <span className={styles.muted}>{a.email}</span>
                    </span>
                  </div>
                </td>
                <td>
                  <Badge tone={toneOfColour(accountStatusColour(a.status))} dot>
                    {accountStatusLabel(a.status)}
                  </Badge>
                  {a.mustChangePassword && <span className={styles.tempNote}>temp password</span>}
                </td>
                <td>{machineLabel(a, rows)}</td>
                <td>{lastSignIn(a.lastLoginUtc)}</td>
                <td>
                  <div className={styles.rowActions}>
                    <Button
                      size="sm"
                      icon={<Settings2 size={14} />}
                      aria-label={`Manage ${a.displayName}`}
                      onClick={() => setManaging(a.id)}
                    >
                      Manage
                    </Button>
                    {manager && (
                      <Button
                        edits
                        size="sm"
                        variant="dangerSubtle"
                        icon={<Trash2 size={14} />}
                        title={`Delete ${a.displayName}`}
                        aria-label={`Delete ${a.displayName}`}
                        onClick={() => setDeleting(a)}
                      >
                        Delete
                      </Button>
                    )}
                  </div>
                </td>
              </>
            )}
          />
        </div>
      )}

      <AddEmployeeDialog open={adding} rows={rows} onCreated={load} onClose={() => setAdding(false)} />
      <ManageDrawer
        account={open}
        rows={rows}
        role={role}
        canEditGuard={capabilities.has('ManageGitHubGuard') && !readOnly}
        onAccountChange={update}
        onClose={() => setManaging(null)}
      />
      <DestructiveActionDialog
        open={deleting !== null}
        title="Delete employee"
        confirmLabel="Yes, delete permanently"
        description={
          deleting && (
            <>
              <p>
                <strong>
                  {deleting.displayName} · {deleting.email}
                </strong>
              </p>
              <p>
                Permanently removes this portal login and the employee&apos;s support conversation, including
                its attachments. Their machine ({machineLabel(deleting, rows)}) and its monitoring data are
                kept, and with no employee attached the machine can then be deleted from Virtual Machines. The
                audit trail is kept. This cannot be undone.
              </p>
            </>
          )
        }
        onConfirm={async () => {
          if (!deleting) return;
          try {
            await deleteEmployeeAccount(deleting.id);
          } catch (caught) {
            throw new Error(failureText(caught, 'Delete failed.'));
          }
          const gone = deleting.id;
          setState((s) =>
            s.kind === 'ready' ? { kind: 'ready', accounts: s.accounts.filter((a) => a.id !== gone) } : s,
          );
          if (managing === gone) setManaging(null);
          setDeleting(null);
        }}
        onClose={() => setDeleting(null)}
      />
    </Panel>
  );
}
