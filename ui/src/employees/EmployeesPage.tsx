// The Employees page: counters over the estate, the portal accounts, and the people behind the machines.
import { useDeferredValue, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Activity, Eye, Plus } from 'lucide-react';
import { useEstate, useFrameSession, useLiveStatus, useNavigation } from '../frame/hooks';
import { Badge } from '../kit/Badge';
import { Button } from '../kit/Button';
import { DataTable } from '../kit/DataTable';
import { FilterChips } from '../kit/FilterChips';
import { Panel } from '../kit/Panel';
import { AddVmWizard } from '../workstations/AddVmWizard';
import { DEPARTMENTS } from '../workstations/departments';
import { StatusBadge } from '../workstations/StatusBadge';
import { canViewLive, statusLabel } from '../workstations/status';
import type { WorkstationRow } from '../workstations/types';
import { isManagerRole } from './accounts';
import { AccountsPanel } from './AccountsPanel';
import { ActivityDrawer } from './ActivityDrawer';
import { ALL_DEPARTMENTS, breakToday, counters, departmentChoices, matchingRows } from './people';
import styles from './Employees.module.css';

const COLUMNS = [
  'Employee',
  'Email',
  'Department',
  'Assigned VM',
  'VM Status',
  'Break Today',
  'Last Seen',
  'Actions',
];

export function EmployeesPage(): ReactElement {
  const { role } = useFrameSession();
  const { rows, openStreamWindow, refresh } = useEstate();
  const [registering, setRegistering] = useState(false);
  const { breakState } = useLiveStatus();
  // The table follows the typing a beat behind, so a key never waits for a long list.
  const searchText = useDeferredValue(useNavigation().searchText);
  const [chosenDept, setDept] = useState(ALL_DEPARTMENTS);
  const [activityOf, setActivityOf] = useState<string | null>(null);

  const depts = useMemo(() => departmentChoices(rows), [rows]);
  // A department with no rows left falls back to "All".
  const dept = depts.includes(chosenDept) ? chosenDept : ALL_DEPARTMENTS;
  const shown = useMemo(() => matchingRows(rows, dept, searchText), [rows, dept, searchText]);
  const count = useMemo(() => counters(rows, breakState), [rows, breakState]);
  const activityRow = rows.find((r) => r.id === activityOf) ?? null;
  const searching = searchText.trim() !== '';

  return (
    <div className={styles.page}>
      <header className={styles.header}>
        <div>
          <h1 className={styles.title}>
            Employees
            {searching && (
              <span className={styles.count}>
                {' '}
                — {shown.length} {shown.length === 1 ? 'result' : 'results'}
              </span>
            )}
          </h1>
          <p className={styles.muted}>
            {rows.length} employees · {count.online} VMs connected
          </p>
        </div>
        <div className={styles.headerTools}>
          <FilterChips
            label="Filter by department"
            value={dept}
            onSelect={setDept}
            chips={depts.map((d) => ({ value: d, label: d, tone: 'blue' as const }))}
          />
          {isManagerRole(role) && (
            <>
              <span className={styles.separator} aria-hidden="true" />
              <Button edits variant="primary" icon={<Plus size={16} />} onClick={() => setRegistering(true)}>
                Add Workstation
              </Button>
            </>
          )}
        </div>
      </header>

      <ul className={styles.counters} aria-label="Estate figures">
        <Counter label="Workstations" value={count.workstations} foot="enrolled machines" />
        <Counter label="Online" value={count.online} foot={`of ${count.workstations} reporting`} />
        <Counter label="On Break" value={count.onBreak} foot="right now" />
        <Counter label="Offline" value={count.offline} foot="not reporting" />
        <Counter label="Departments" value={count.departments} foot="across the estate" />
      </ul>

      <AccountsPanel rows={rows} role={role} />

      <Panel glass flush>
        <DataTable
          label="Employees"
          columns={COLUMNS}
          rows={shown}
          rowKey={(r) => r.id}
          loadingLabel="Loading employees"
          empty="No employees match the current filter"
          renderCells={(r) => (
            <PersonCells
              row={r}
              breaks={breakToday(breakState, r.id)}
              activityOpen={activityOf === r.id}
              onView={() => canViewLive(r.status) && openStreamWindow(r)}
              onActivity={() => setActivityOf((open) => (open === r.id ? null : r.id))}
            />
          )}
        />
        <footer className={styles.footer}>
          <span>
            Showing {shown.length} of {rows.length} employees
          </span>
          <span className={styles.legend}>
            <span data-colour="green">Connected</span>
            <span data-colour="amber">Connecting</span>
            <span data-colour="red">Offline</span>
          </span>
        </footer>
      </Panel>

      <ActivityDrawer row={activityRow} onClose={() => setActivityOf(null)} />
      <AddVmWizard
        open={registering}
        departments={DEPARTMENTS}
        onClose={() => setRegistering(false)}
        onRegistered={() => void refresh()}
      />
    </div>
  );
}

function Counter({ label, value, foot }: { label: string; value: number; foot: string }): ReactElement {
  return (
    <li className={styles.counter}>
      <span className={styles.counterLabel}>{label}</span>
      <span className={styles.counterValue}>{value}</span>
      <span className={styles.muted}>{foot}</span>
    </li>
  );
}

interface PersonCellsProps {
  row: WorkstationRow;
  breaks: ReturnType<typeof breakToday>;
  activityOpen: boolean;
  onView: () => void;
  onActivity: () => void;
}

function PersonCells({ row, breaks, activityOpen, onView, onActivity }: PersonCellsProps): ReactElement {
  const live = canViewLive(row.status);
  return (
    <>
      <td>
        <div className={styles.person}>
          <span className={styles.avatar} aria-hidden="true">
            {row.initials}
            {row.status === 'connected' && <span className={styles.onlineDot} />}
          </span>
          <span className={styles.name}>{row.employee}</span>
        </div>
      </td>
      <td>{row.email}</td>
      <td>{row.dept && <Badge tone="neutral">{row.dept}</Badge>}</td>
      <td>{row.vm}</td>
      <td>
        <StatusBadge status={row.status} />
      </td>
      <td>
        <span className={breaks.text === 'None' ? styles.muted : undefined}>{breaks.text}</span>
        {breaks.running && (
          <Badge tone={breaks.running === 'Over break' ? 'danger' : 'warning'} className={styles.breakChip}>
            {breaks.running}
          </Badge>
        )}
      </td>
      <td>{row.lastSeen}</td>
      <td>
        <div className={styles.rowActions}>
          <Button
            size="sm"
            icon={<Eye size={14} />}
            disabled={!live}
            title={live ? 'Open live stream' : `VM is ${statusLabel(row.status)}`}
            onClick={onView}
          >
            View VM
          </Button>
          <Button
            size="sm"
            variant={activityOpen ? 'primary' : 'secondary'}
            icon={<Activity size={14} />}
            aria-pressed={activityOpen}
            onClick={onActivity}
          >
            Activity
          </Button>
        </div>
      </td>
    </>
  );
}
