// The Tolvane event list: summary tiles, filters, paged events. Used by the Activity section and by the
// Tolvane tab of the activity and audit page (handed in by the composition root).
import { useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { RefreshCw, Search, ShieldAlert } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { DataTable } from '../kit/DataTable';
import { Select, TextField } from '../kit/Field';
import { Pager } from '../kit/Pager';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { machineOptionLabel } from '../scopes/levels';
import type { WorkstationRow } from '../workstations/types';
import { loadEventSummary, loadTolvaneEvents } from './api';
import { KIND_LABELS, kindLabel, resultColour, severityColour, whoText } from './eventFormats';
import { SummaryTiles, TopBlocked } from './parts';
import type { TolvaneEvent } from './types';
import styles from './Tolvane.module.css';

export const EVENT_PAGE_SIZE = 50;

const RESULT_OPTIONS = [
  { value: '', label: 'All results' },
  { value: 'Blocked', label: 'Blocked' },
  { value: 'Alerted', label: 'Flagged' },
  { value: 'Allowed', label: 'Allowed' },
];

const SEVERITY_OPTIONS = [
  { value: '', label: 'Any severity' },
  { value: 'Low', label: 'Low+' },
  { value: 'Medium', label: 'Medium+' },
  { value: 'High', label: 'High+' },
  { value: 'Critical', label: 'Critical' },
];

const hourMinute = new Intl.DateTimeFormat(undefined, { hour: '2-digit', minute: '2-digit' });
const fullTime = new Intl.DateTimeFormat(undefined, { dateStyle: 'full', timeStyle: 'medium' });

interface Filters {
  vmId: string;
  kind: string;
  result: string;
  minSeverity: string;
  q: string;
}

const NO_FILTERS: Filters = { vmId: '', kind: '', result: '', minSeverity: '', q: '' };

export function TolvaneEventList({ rows }: { rows: readonly WorkstationRow[] }): ReactElement {
  const [filters, setFilters] = useState<Filters>(NO_FILTERS);
  const [typed, setTyped] = useState('');
  const [page, setPage] = useState(1);

  const loadEvents = useMemo(
    () => () => loadTolvaneEvents({ ...filters, page, pageSize: EVENT_PAGE_SIZE }),
    [filters, page],
  );
  const events = useGuardedLoad(loadEvents, 'Failed to load Tolvane events.');
  const loadSummary = useMemo(() => () => loadEventSummary(filters.vmId || undefined), [filters.vmId]);
  const summary = useGuardedLoad(loadSummary, 'Failed to load the summary.');

  const names = useMemo(() => new Map(rows.map((r) => [r.id, r.vm])), [rows]);
  const set = (change: Partial<Filters>): void => {
    setFilters((f) => ({ ...f, ...change }));
    setPage(1);
  };
  const filtered = Object.values(filters).some((v) => v !== '');
  const total = events.data?.totalCount ?? 0;
  const refresh = (): void => {
    events.reload();
    summary.reload();
  };

  const renderEvent = (e: TolvaneEvent): ReactElement => {
    const at = new Date(e.occurredUtc);
    return (
      <>
        <td title={fullTime.format(at)}>{hourMinute.format(at)}</td>
        <td>{whoText(e.employeeName, e.virtualMachineId, names.get(e.virtualMachineId))}</td>
        <td>
          <span className={styles[`line_${resultColour(e.result)}`]}>{e.line}</span>
          {e.reason && <span className={styles.muted}> · {e.reason}</span>}
        </td>
        <td>
          <span className={styles.tags}>
            <Badge>{kindLabel(e.kind)}</Badge>
            {e.severity !== 'Informational' && (
              <Badge tone={toneOfColour(severityColour(e.severity))}>{e.severity.toUpperCase()}</Badge>
            )}
            {e.securityViolationId && (
              <span
                role="img"
                aria-label="Raised a Security Center incident"
                title="Raised a Security Center incident"
              >
                <ShieldAlert size={16} aria-hidden="true" />
              </span>
            )}
          </span>
        </td>
      </>
    );
  };

  return (
    <div className={styles.page}>
      {summary.data && (
        <>
          <SummaryTiles summary={summary.data} />
          <TopBlocked summary={summary.data} label="TOP BLOCKED" limit={6} />
        </>
      )}
      <div className={styles.filters}>
        <TextField
          label="Search Tolvane events"
          hideLabel
          wrapperClassName={styles.grow}
          icon={<Search size={15} aria-hidden="true" />}
          placeholder="Search domain, app, policy, employee…"
          value={typed}
          onChange={(e) => setTyped(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') set({ q: typed.trim() });
          }}
        />
        <Select
          label="Machine"
          value={filters.vmId}
          options={[
            { value: '', label: 'All machines' },
            ...rows.map((r) => ({ value: r.id, label: machineOptionLabel(r) })),
          ]}
          onChange={(e) => set({ vmId: e.target.value })}
        />
        <Select
          label="Kind"
          value={filters.kind}
          options={[
            { value: '', label: 'All kinds' },
            ...KIND_LABELS.map(([value, label]) => ({ value, label })),
          ]}
          onChange={(e) => set({ kind: e.target.value })}
        />
        <Select
          label="Result"
          value={filters.result}
          options={RESULT_OPTIONS}
          onChange={(e) => set({ result: e.target.value })}
        />
        <Select
          label="Severity"
          aria-label="Minimum severity"
          value={filters.minSeverity}
          options={SEVERITY_OPTIONS}
          onChange={(e) => set({ minSeverity: e.target.value })}
        />
        <Button icon={<RefreshCw size={16} />} onClick={refresh}>
          Refresh
        </Button>
      </div>
      <Pager
        noun="events"
        position="top"
        page={page}
        pageSize={EVENT_PAGE_SIZE}
        total={total}
        busy={events.loading}
        onPageChange={setPage}
      />
      <DataTable
        label="Tolvane events"
        columns={['Time', 'Who', 'What happened', '']}
        rows={events.error ? [] : (events.data?.items ?? null)}
        rowKey={(e) => e.id}
        loading={events.loading}
        loadingLabel="Loading…"
        error={events.error}
        empty={filtered ? 'No Tolvane events match.' : 'No Tolvane events yet.'}
        renderCells={renderEvent}
      />
      <Pager
        noun="events"
        position="bottom"
        page={page}
        pageSize={EVENT_PAGE_SIZE}
        total={total}
        busy={events.loading}
        onPageChange={setPage}
      />
    </div>
  );
}
