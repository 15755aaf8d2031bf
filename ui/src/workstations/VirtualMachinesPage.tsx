// The Virtual Machines page: the estate table with its filter chips, registration and deletion.
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Plus } from 'lucide-react';
import { useFrame } from '../frame/FrameContext';
import type { WorkstationRow } from '../frame/frameTypes';
import { Button } from '../kit/Button';
import { FilterChips } from '../kit/FilterChips';
import type { FilterChip } from '../kit/FilterChips';
import { Panel } from '../kit/Panel';
import { AddVmWizard } from './AddVmWizard';
import { DeleteVmDialog } from './DeleteVmDialog';
import { VmTable } from './VmTable';
import { DEPARTMENTS } from './departments';
import { statusColour, statusLabel } from './status';
import { resultCountText, visibleRows } from './vmFilter';
import type { StatusFilter } from './vmFilter';
import { FILTER_STATUSES } from './vmPresentation';
import styles from './VirtualMachinesPage.module.css';

const STATUS_CHIPS: readonly FilterChip<StatusFilter>[] = [
  { value: 'all', label: 'All VMs', tone: 'blue' },
  ...FILTER_STATUSES.map((status) => ({
    value: status,
    label: statusLabel(status),
    tone: statusColour(status),
  })),
];

export function VirtualMachinesPage(): ReactElement {
  const frame = useFrame();
  const [filter, setFilter] = useState<StatusFilter>('all');
  const [adding, setAdding] = useState(false);
  const [deleting, setDeleting] = useState<WorkstationRow | null>(null);

  const shown = useMemo(
    () => visibleRows(frame.rows, filter, frame.searchText),
    [frame.rows, filter, frame.searchText],
  );
  const lockedIds = useMemo(
    () => new Set(frame.lockedWorkstations.map((l) => l.virtualMachineId)),
    [frame.lockedWorkstations],
  );
  const maintenanceIds = useMemo(
    () => new Set(frame.maintenance.map((m) => m.virtualMachineId)),
    [frame.maintenance],
  );
  const refresh = (): void => void frame.refreshWorkstations();

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h1 className={styles.title}>
          Virtual Machines
          {frame.searchText.trim() !== '' && (
            <>
              {' '}
              <span className={styles.count}>{resultCountText(shown.length)}</span>
            </>
          )}
        </h1>
        <Button variant="primary" icon={<Plus size={16} />} onClick={() => setAdding(true)}>
          Add VM
        </Button>
      </header>

      <FilterChips
        label="Filter by status"
        size="md"
        value={filter}
        onSelect={setFilter}
        chips={STATUS_CHIPS}
      />

      <Panel flush glass>
        <VmTable
          rows={shown}
          lockedIds={lockedIds}
          maintenanceIds={maintenanceIds}
          canDelete={frame.role === 'SuperAdministrator'}
          onView={frame.openStreamWindow}
          onDelete={setDeleting}
        />
        <footer className={styles.footer}>
          <span>
            Showing {shown.length} of {frame.rows.length} virtual machines
          </span>
          <span className={styles.legend}>
            <span data-colour="green">Connected</span>
            <span data-colour="amber">Connecting</span>
            <span data-colour="red">Offline</span>
          </span>
        </footer>
      </Panel>

      <AddVmWizard
        open={adding}
        departments={DEPARTMENTS}
        onClose={() => setAdding(false)}
        onRegistered={refresh}
      />
      <DeleteVmDialog row={deleting} onClose={() => setDeleting(null)} onDeleted={refresh} />
    </div>
  );
}
