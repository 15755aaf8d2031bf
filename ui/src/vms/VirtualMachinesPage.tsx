// The Virtual Machines page: the estate table with its filter chips, registration and deletion.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Plus } from 'lucide-react';
import { useAttention, useEstate, useFrameSession, useNavigation } from '../frame/hooks';
import type { WorkstationRow } from '../workstations/types';
import { Button } from '../kit/Button';
import { FilterChips } from '../kit/FilterChips';
import type { FilterChip } from '../kit/FilterChips';
import { NoAccess } from '../kit/NoAccess';
import { Panel } from '../kit/Panel';
import { AddVmWizard } from '../workstations/AddVmWizard';
import { DeleteVmDialog } from './DeleteVmDialog';
import { VmTable } from './VmTable';
import { WorkstationDrawer } from './WorkstationDrawer';
import { DEPARTMENTS } from '../workstations/departments';
import { clearDetailsRequest, onDetailsRequest, peekDetailsRequest } from '../workstations/detailsLink';
import { statusColour, statusLabel } from '../workstations/status';
import { isVisible, narrowsVisible, resultCountText, searchTerm, vmSearchKey } from './vmFilter';
import { useFilteredRows } from '../kit/useFilteredRows';
import { searchKeys } from '../kit/searchKeys';
import { rowWithId } from '../workstations/rowIndex';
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
  const { role } = useFrameSession();
  const estate = useEstate();
  const { lockedWorkstations, maintenance } = useAttention();
  // Filtered in the key's own render: each row's search text is kept beside the list, and a longer
  // term only narrows the rows shown before, so a key costs little even at a hundred thousand rows.
  const { searchText } = useNavigation();
  const term = searchTerm(searchText);
  const [filter, setFilter] = useState<StatusFilter>('all');
  const [adding, setAdding] = useState(false);
  const [deleting, setDeleting] = useState<WorkstationRow | null>(null);
  // A link from elsewhere (the dashboard, a notification) may open a machine's drawer on a given tab.
  const [detailsId, setDetailsId] = useState<string | null>(() => peekDetailsRequest()?.id ?? null);
  const [detailsTab, setDetailsTab] = useState<string | null>(() => peekDetailsRequest()?.tab ?? null);
  useEffect(() => {
    clearDetailsRequest();
    return onDetailsRequest((request) => {
      setDetailsId(request.id);
      setDetailsTab(request.tab);
    });
  }, []);
  // The drawer follows the live row, so pushes reach it; a machine that disappears closes it.
  const detailsRow = detailsId ? (rowWithId(estate.rows, detailsId) ?? null) : null;

  const keys = searchKeys(estate.rows, vmSearchKey);
  const shown = useFilteredRows(
    estate.rows,
    (row, i) => isVisible(row, filter, term, keys[i]),
    [filter, term],
    narrowsVisible,
  );
  const onDetails = useCallback((row: WorkstationRow) => {
    setDetailsTab(null);
    setDetailsId((open) => (open === row.id ? null : row.id));
  }, []);
  const lockedIds = useMemo(
    () => new Set(lockedWorkstations.map((l) => l.virtualMachineId)),
    [lockedWorkstations],
  );
  const maintenanceIds = useMemo(() => new Set(maintenance.map((m) => m.virtualMachineId)), [maintenance]);
  const refresh = (): void => void estate.refresh();

  // A refused list is not an empty estate.
  if (estate.error?.status === 403 && estate.rows.length === 0) {
    return (
      <div className={styles.page}>
        <h1 className={styles.title}>Virtual Machines</h1>
        <NoAccess what="the machines of this estate" />
      </div>
    );
  }

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <h1 className={styles.title}>
          Virtual Machines
          {searchText.trim() !== '' && (
            <>
              {' '}
              <span className={styles.count}>{resultCountText(shown.length)}</span>
            </>
          )}
        </h1>
        <Button edits variant="primary" icon={<Plus size={16} />} onClick={() => setAdding(true)}>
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
          canDelete={role === 'SuperAdministrator'}
          selectedId={detailsRow?.id ?? null}
          onView={estate.openStreamWindow}
          onDetails={onDetails}
          onDelete={setDeleting}
        />
        <footer className={styles.footer}>
          <span>
            Showing {shown.length} of {estate.rows.length} virtual machines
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
      <WorkstationDrawer
        row={detailsRow}
        initialTab={detailsTab}
        onClose={() => setDetailsId(null)}
        onOpenStream={estate.openStreamWindow}
        onReload={refresh}
      />
      <DeleteVmDialog row={deleting} onClose={() => setDeleting(null)} onDeleted={refresh} />
    </div>
  );
}
