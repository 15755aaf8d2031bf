// "VM Access Permissions": the machine and department grants of one administrator, with revocation and
// a form for a new grant.
import { useCallback, useState } from 'react';
import type { ReactElement } from 'react';
import { Button } from '../kit/Button';
import { DialogError } from '../kit/DialogError';
import { Select } from '../kit/Field';
import { ModalDialog } from '../kit/ModalDialog';
import { failureText } from '../kit/failure';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { DEPARTMENTS } from '../workstations/departments';
import { useEstate } from '../frame/hooks';
import { machineOptions } from '../workstations/machineOptions';
import { grantVmPermission, loadVmPermissions, revokeVmPermission } from './api';
import { AdminDialogContent } from './AdminDialog';
import { grantLabel, grantFlagsText } from './grants';
import type { AdministratorRecord } from './types';
import styles from './Administrators.module.css';

export interface VmAccessDialogProps {
  open: boolean;
  admin: AdministratorRecord;
  onClose: () => void;
}

export function VmAccessDialog(props: VmAccessDialogProps): ReactElement {
  return <ModalDialog open={props.open}>{props.open && <VmAccessBody {...props} />}</ModalDialog>;
}

function VmAccessBody({ admin, onClose }: VmAccessDialogProps): ReactElement {
  const loadGrants = useCallback(() => loadVmPermissions(admin.id), [admin.id]);
  const grants = useGuardedLoad(loadGrants, 'Failed to load permissions.', { keepData: true });
  // The machines the frame holds; the estate is not read again for this dialog.
  const estate = useEstate();
  const machineList = machineOptions(estate.rows);
  const [kind, setKind] = useState<'vm' | 'department'>('vm');
  const [chosenVm, setChosenVm] = useState<string | null>(null);
  const [department, setDepartment] = useState(DEPARTMENTS[0]!);
  const [canView, setCanView] = useState(true);
  const [canExportLogs, setCanExportLogs] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The first machine is chosen until the user picks another.
  const vmId = chosenVm ?? machineList[0]?.id ?? '';
  const live = (grants.data ?? []).filter((g) => g.revokedUtc === null);

  async function run(action: () => Promise<void>, fallback: string): Promise<void> {
    setBusy(true);
    setError(null);
    try {
      await action();
      grants.reload();
    } catch (caught) {
      setError(failureText(caught, fallback));
    } finally {
      setBusy(false);
    }
  }

  const grant = (): Promise<void> =>
    run(
      () =>
        grantVmPermission(admin.id, {
          virtualMachineId: kind === 'vm' ? vmId : null,
          department: kind === 'department' ? department : null,
          canView,
          canExportLogs,
          validToUtc: null,
        }),
      'Failed to assign permission.',
    );

  return (
    <AdminDialogContent
      title="VM Access Permissions"
      subtitle={`${admin.displayName} · ${admin.email}`}
      onClose={onClose}
      footer={<Button onClick={onClose}>Close</Button>}
    >
      <h3 className={styles.sectionTitle}>CURRENT ACCESS</h3>
      {grants.error ? (
        <p role="alert" className={styles.fieldError}>
          {grants.error}
        </p>
      ) : grants.data === null ? (
        <p className={styles.hint}>Loading…</p>
      ) : live.length === 0 ? (
        <p className={styles.hint}>No specific access granted yet.</p>
      ) : (
        <ul className={styles.list} aria-label="Current access">
          {live.map((g) => (
            <li key={g.id} className={styles.listRow}>
              <span className={styles.listRowText}>
                <span>{grantLabel(g, machineList)}</span>
                <span className={styles.muted}>{grantFlagsText(g)}</span>
              </span>
              <Button
                size="sm"
                variant="dangerSubtle"
                disabled={busy}
                onClick={() => void run(() => revokeVmPermission(g.id), 'Failed to revoke permission.')}
              >
                Revoke
              </Button>
            </li>
          ))}
        </ul>
      )}

      <h3 className={styles.sectionTitle}>GRANT NEW ACCESS</h3>
      <div className={styles.segmented} role="radiogroup" aria-label="Grant for">
        <label className={styles.check}>
          <input type="radio" name="grant-kind" checked={kind === 'vm'} onChange={() => setKind('vm')} />
          Specific VM
        </label>
        <label className={styles.check}>
          <input
            type="radio"
            name="grant-kind"
            checked={kind === 'department'}
            onChange={() => setKind('department')}
          />
          Whole Department
        </label>
      </div>
      {kind === 'vm' ? (
        <>
          <Select
            label="Virtual machine"
            value={vmId}
            onChange={(e) => setChosenVm(e.target.value)}
            options={machineList.map((m) => ({ value: m.id, label: `${m.name} (${m.employeeName})` }))}
          />
          {estate.error && (
            <p role="alert" className={styles.fieldError}>
              {estate.error.message || 'Failed to load virtual machines.'}
            </p>
          )}
        </>
      ) : (
        <Select
          label="Department"
          value={department}
          onChange={(e) => setDepartment(e.target.value)}
          options={DEPARTMENTS.map((d) => ({ value: d, label: d }))}
        />
      )}
      <div className={styles.checkRow}>
        <label className={styles.check}>
          <input type="checkbox" checked={canView} onChange={(e) => setCanView(e.target.checked)} /> Can View
        </label>
        <label className={styles.check}>
          <input
            type="checkbox"
            checked={canExportLogs}
            onChange={(e) => setCanExportLogs(e.target.checked)}
          />{' '}
          Can Export Logs
        </label>
      </div>
      <DialogError text={error} />
      <div className={styles.formActions}>
        <Button
          variant="primary"
          busy={busy}
          busyLabel="Granting…"
          disabled={kind === 'vm' && vmId === ''}
          onClick={() => void grant()}
        >
          Grant Access
        </Button>
      </div>
    </AdminDialogContent>
  );
}
