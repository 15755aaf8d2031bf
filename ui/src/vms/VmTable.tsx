// The twelve-column table of the Virtual Machines page. The actions column stays in view while the
// table scrolls sideways (one shadow along its edge while it overflows), and the least
// needed columns give way on narrower windows (see the CSS).
import { memo, useRef, type CSSProperties, type ReactElement } from 'react';
import { Eye, PanelRightOpen, Trash2 } from 'lucide-react';
import { Button } from '../kit/Button';
import { Spinner } from '../kit/Spinner';
import { DataTable } from '../kit/DataTable';
import { tableStyles } from '../kit/Table';
import { StatusBadge } from '../workstations/StatusBadge';
import type { WorkstationRow } from '../workstations/types';
import { CPU_THRESHOLDS, MEMORY_THRESHOLDS, usageVerdict } from '../workstations/usage';
import type { UsageThresholds } from '../workstations/usage';
import { netColour } from './vmPresentation';
import { usePinnedActions } from './usePinnedActions';
import { useColumnFold } from '../kit/useColumnFold';
import styles from './VmTable.module.css';

export interface VmTableProps {
  rows: readonly WorkstationRow[];
  lockedIds: ReadonlySet<string>;
  maintenanceIds: ReadonlySet<string>;
  canDelete: boolean;
  /** The row whose drawer is open, highlighted. */
  selectedId?: string | null;
  onView: (row: WorkstationRow) => void;
  onDetails: (row: WorkstationRow) => void;
  onDelete: (row: WorkstationRow) => void;
}

const COLUMNS = [
  'Employee',
  'VM Name',
  'VM ID',
  'Tailscale IP',
  'OS',
  'Agent',
  'Status',
  'CPU',
  'RAM',
  'Network',
  'Last Seen',
  'Actions',
];

/** The fold steps of the table's CSS: the columns that give way, lowest priority first. */
const FOLD_STEPS = 6;

export function VmTable({
  rows,
  lockedIds,
  maintenanceIds,
  canDelete,
  selectedId = null,
  onView,
  onDetails,
  onDelete,
}: VmTableProps): ReactElement {
  const box = useRef<HTMLDivElement>(null);
  const pin = usePinnedActions(box);
  useColumnFold(box, FOLD_STEPS, rows);
  return (
    <div
      ref={box}
      className={styles.table}
      data-pinned={pin.pinned || undefined}
      style={pin.pinned ? ({ '--pin-width': `${pin.width}px` } as CSSProperties) : undefined}
    >
      <DataTable
        label="Virtual machines"
        columns={COLUMNS}
        rows={rows}
        rowKey={(row) => row.id}
        rowClassName={(row) => (row.id === selectedId ? styles.selected : undefined)}
        rowHeight={61}
        loadingLabel="Loading virtual machines"
        empty="No VMs match the current filter"
        renderCells={(row) => (
          <VmCells
            row={row}
            locked={lockedIds.has(row.id)}
            maint={maintenanceIds.has(row.id)}
            selected={row.id === selectedId}
            canDelete={canDelete}
            onView={onView}
            onDetails={onDetails}
            onDelete={onDelete}
          />
        )}
      />
    </div>
  );
}

interface VmCellsProps {
  row: WorkstationRow;
  locked: boolean;
  maint: boolean;
  selected: boolean;
  canDelete: boolean;
  onView: (row: WorkstationRow) => void;
  onDetails: (row: WorkstationRow) => void;
  onDelete: (row: WorkstationRow) => void;
}

/** One row's cells; a status push re-renders only the row whose object it replaced. */
const VmCells = memo(function VmCells({
  row,
  locked,
  maint,
  selected,
  canDelete,
  onView,
  onDetails,
  onDelete,
}: VmCellsProps): ReactElement {
  return (
    <>
      <td>
        <div className={styles.employee}>
          <span className={styles.avatar} aria-hidden="true">
            {row.initials}
          </span>
          <div>
            <div className={`${styles.name} ${styles.nowrap}`}>{row.employee}</div>
            <div className={styles.dept}>{row.dept}</div>
          </div>
        </div>
      </td>
      <td className={`${styles.strong} ${styles.nowrap}`}>{row.vm}</td>
      <td className={`${tableStyles.mono} ${styles.nowrap}`}>{row.vmId}</td>
      <td className={tableStyles.mono}>{row.ip}</td>
      <td className={styles.nowrap}>{row.os}</td>
      <td className={tableStyles.mono}>{row.agent}</td>
      <td>
        <div className={styles.status}>
          <StatusBadge status={row.status} />
          {locked && (
            <span className={styles.locked} title="An employee is locked out over a tamper violation">
              LOCKED
            </span>
          )}
          {maint && (
            <span
              className={styles.maint}
              title="Maintenance mode is ON — tamper protection is suspended on this machine"
            >
              MAINT
            </span>
          )}
        </div>
      </td>
      <td>
        <UsageBar value={row.cpu} thresholds={CPU_THRESHOLDS} label="CPU" />
      </td>
      <td>
        <UsageBar value={row.ram} thresholds={MEMORY_THRESHOLDS} label="RAM" />
      </td>
      <td>
        <span className={styles[`net_${netColour(row.netLabel)}`]}>{row.netLabel}</span>
      </td>
      <td className={styles.lastSeen}>{row.lastSeen}</td>
      <td>
        <div className={styles.actions}>
          <ViewButton row={row} onView={onView} />
          <Button
            size="sm"
            variant={selected ? 'primary' : 'secondary'}
            icon={<PanelRightOpen size={14} />}
            title={`Details of ${row.vm}`}
            aria-pressed={selected}
            onClick={() => onDetails(row)}
          >
            Details
          </Button>
          {canDelete && (
            <Button
              edits
              size="sm"
              variant="dangerSubtle"
              icon={<Trash2 size={14} />}
              title={`Delete ${row.vm}`}
              onClick={() => onDelete(row)}
            >
              Delete
            </Button>
          )}
        </div>
      </td>
    </>
  );
});

function ViewButton({
  row,
  onView,
}: {
  row: WorkstationRow;
  onView: (row: WorkstationRow) => void;
}): ReactElement {
  if (row.status === 'connected') {
    return (
      <Button
        size="sm"
        variant="primary"
        icon={<Eye size={14} />}
        title="Open live stream"
        onClick={() => onView(row)}
      >
        View
      </Button>
    );
  }
  const connecting = row.status === 'connecting';
  return (
    // A disabled button shows no tooltip in most browsers, so the wrapper carries it.
    <span title={`VM is ${row.status}`} className={styles.disabledWrap}>
      <Button size="sm" disabled icon={connecting ? <Spinner size={14} /> : <Eye size={14} />}>
        {connecting ? 'Connecting' : 'View'}
      </Button>
    </span>
  );
}

function UsageBar({
  value,
  thresholds,
  label,
}: {
  value: number | null;
  thresholds: UsageThresholds;
  label: string;
}): ReactElement {
  const u = usageVerdict(value, thresholds);
  if (!u.measured) return <span className={styles.dash}>—</span>;
  return (
    <div className={styles.usage}>
      <div
        className={styles.bar}
        role="meter"
        aria-label={label}
        aria-valuenow={u.fill}
        aria-valuemin={0}
        aria-valuemax={100}
      >
        <span className={styles[`fill_${u.colour}`]} style={{ width: `${u.fill}%` }} />
      </div>
      <span className={styles.pct}>{u.text}</span>
    </div>
  );
}
