// "Delete machine": confirms the permanent removal of one workstation.
import type { ReactElement } from 'react';
import type { WorkstationRow } from '../workstations/types';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { failureText } from '../kit/failure';
import { deleteVirtualMachine } from '../workstations/api';

export interface DeleteVmDialogProps {
  /** The machine to delete; null keeps the dialog closed. */
  row: WorkstationRow | null;
  onClose: () => void;
  /** After a successful deletion (the dialog has closed). */
  onDeleted: (row: WorkstationRow) => void;
}

export function deleteSubject(row: Pick<WorkstationRow, 'vm' | 'vmId' | 'employee'>): string {
  return [row.vm, row.vmId, row.employee].filter((part) => part !== '' && part != null).join(' · ');
}

export function DeleteVmDialog({ row, onClose, onDeleted }: DeleteVmDialogProps): ReactElement {
  return (
    <DestructiveActionDialog
      open={row !== null}
      title="Delete machine"
      confirmLabel="Yes, delete permanently"
      description={
        row && (
          <>
            <p>
              <strong>{deleteSubject(row)}</strong>
            </p>
            <p>
              Permanently removes this machine and its monitoring data (sessions, recordings, activity,
              policies). The audit trail is kept. This cannot be undone. An employee account attached to it
              must be deleted first, from Employees.
            </p>
          </>
        )
      }
      onConfirm={async () => {
        if (!row) return;
        try {
          await deleteVirtualMachine(row.id);
        } catch (caught) {
          throw new Error(failureText(caught, 'Delete failed.'));
        }
        onClose();
        onDeleted(row);
      }}
      onClose={onClose}
    />
  );
}
