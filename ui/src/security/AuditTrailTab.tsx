// The Audit Trail tab: search, type and result filters, the event table with names, paging and export.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Download, Search, X } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button } from '../kit/Button';
import { Select, TextField } from '../kit/Field';
import { FilterChips } from '../kit/FilterChips';
import type { FilterChip } from '../kit/FilterChips';
import { DataTable } from '../kit/DataTable';
import { tableStyles } from '../kit/Table';
import { failureText } from '../kit/failure';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { exportAuditEvents, loadAuditEvents } from '../audit/api';
import { saveBlob } from '../kit/download';
import { AUDIT_EVENT_TYPES, eventTypeLabel } from '../audit/eventTypes';
import { AUDIT_PAGE_SIZE, auditExportFileName, nameOrShortId, pageCount, resultTone } from './formats';
import { auditSearch, dayEndUtc, dayStartUtc } from './auditSearch';
import styles from './AuditTrailTab.module.css';

const RESULT_CHIPS: readonly FilterChip<string>[] = (
  [
    ['Success', 'success'],
    ['Denied', 'denied'],
    ['Failed', 'failed'],
    ['Abandoned', 'abandoned'],
  ] as const
).map(([label, term]) => ({ value: term, label, tone: resultTone(term) }));

/** How long typing rests before the search applies by itself (Enter applies at once). */
const TYPING_REST_MS = 350;

const COLUMNS = ['Timestamp (UTC)', 'Event', 'Administrator', 'VM', 'Source IP', 'Result'];

export interface AuditTrailTabProps {
  actorNames: ReadonlyMap<string, string>;
  vmNames: ReadonlyMap<string, string>;
  canExport: boolean;
}

/** The event time in UTC, as the column header says: "2026-03-01 21:30:05". */
export function utcTimestampText(iso: string): string {
  const d = new Date(iso);
  return Number.isNaN(d.getTime()) ? iso : d.toISOString().slice(0, 19).replace('T', ' ');
}

export function AuditTrailTab({ actorNames, vmNames, canExport }: AuditTrailTabProps): ReactElement {
  const [field, setField] = useState('');
  const [search, setSearch] = useState('');
  const [eventType, setEventType] = useState('');
  const [fromDay, setFromDay] = useState('');
  const [toDay, setToDay] = useState('');
  const [page, setPage] = useState(1);
  const [exporting, setExporting] = useState(false);
  const [exportError, setExportError] = useState<string | null>(null);

  // The search applies as the administrator types, once the typing rests.
  useEffect(() => {
    const text = field.trim();
    if (text === search) return undefined;
    const timer = window.setTimeout(() => applySearch(text), TYPING_REST_MS);
    return () => window.clearTimeout(timer);
  }, [field, search]);

  const searched = useMemo(
    () => auditSearch(search, actorNames, vmNames, eventType !== ''),
    [search, actorNames, vmNames, eventType],
  );
  const filters = useMemo(
    () => ({
      ...searched.query,
      eventType: searched.query.eventType ?? (eventType || undefined),
      fromUtc: dayStartUtc(fromDay),
      toUtc: dayEndUtc(toDay),
    }),
    [searched, eventType, fromDay, toDay],
  );
  const load = useMemo(
    () => () => loadAuditEvents({ ...filters, page, pageSize: AUDIT_PAGE_SIZE }),
    [filters, page],
  );
  // The rows shown stay while the next page or filter loads.
  const {
    data: list,
    loading,
    error,
  } = useGuardedLoad(load, 'Failed to load audit events.', {
    keepData: true,
  });

  function applySearch(text: string): void {
    setSearch(text);
    setPage(1);
  }

  async function runExport(): Promise<void> {
    setExporting(true);
    setExportError(null);
    try {
      const blob = await exportAuditEvents(filters);
      saveBlob(blob, auditExportFileName(new Date()));
    } catch (caught) {
      setExportError(failureText(caught, 'Export failed.'));
    } finally {
      setExporting(false);
    }
  }

  const total = list?.totalCount ?? 0;
  const pages = pageCount(total, AUDIT_PAGE_SIZE);
  const filtered = search !== '' || eventType !== '' || fromDay !== '' || toDay !== '';

  return (
    <div className={styles.tab}>
      <div className={styles.filters}>
        <TextField
          label="Search audit events"
          hideLabel
          icon={<Search size={15} aria-hidden="true" />}
          placeholder="Search administrator, VM, event, result, IP…"
          value={field}
          onChange={(e) => setField(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter') applySearch(field.trim());
          }}
          wrapperClassName={styles.search}
        />
        <Select
          label="Event type"
          hideLabel
          value={eventType}
          onChange={(e) => {
            setEventType(e.target.value);
            setPage(1);
          }}
          options={[
            { value: '', label: 'All Event Types' },
            ...AUDIT_EVENT_TYPES.map((t) => ({ value: t, label: eventTypeLabel(t) })),
          ]}
        />
        <label className={styles.day}>
          <span>From</span>
          <input
            type="date"
            className={styles.dayInput}
            value={fromDay}
            max={toDay || undefined}
            onChange={(e) => {
              setFromDay(e.target.value);
              setPage(1);
            }}
          />
        </label>
        <label className={styles.day}>
          <span>To</span>
          <input
            type="date"
            className={styles.dayInput}
            value={toDay}
            min={fromDay || undefined}
            onChange={(e) => {
              setToDay(e.target.value);
              setPage(1);
            }}
          />
        </label>
        <FilterChips
          label="Result"
          value={search}
          onSelect={(term) => {
            setField(term);
            applySearch(term);
          }}
          chips={RESULT_CHIPS}
        />
        {filtered && (
          <Button
            size="sm"
            variant="ghost"
            icon={<X size={14} />}
            onClick={() => {
              setField('');
              setSearch('');
              setEventType('');
              setFromDay('');
              setToDay('');
              setPage(1);
            }}
          >
            Clear
          </Button>
        )}
        <div className={styles.spacer} />
        {canExport ? (
          <Button
            icon={<Download size={16} />}
            busy={exporting}
            busyLabel="Exporting…"
            onClick={() => void runExport()}
          >
            Export CSV
          </Button>
        ) : (
          <span className={styles.exportOff} title="Only Super Administrators can export audit logs">
            Export (Super Admin only)
          </span>
        )}
      </div>

      {searched.matched && (
        <p className={styles.matched} role="status">
          Showing the events of {searched.matched}
        </p>
      )}

      {exportError && (
        <p role="alert" className={styles.errorStrip}>
          {exportError}
        </p>
      )}

      <DataTable
        label="Audit events"
        columns={COLUMNS}
        rows={list?.items ?? null}
        rowKey={(event) => event.id}
        busy={loading}
        loadingLabel="Loading audit events"
        error={error}
        empty="No audit events match this filter"
        renderCells={(event) => (
          <>
            <td className={tableStyles.mono}>{utcTimestampText(event.utcTimestamp)}</td>
            <td>{event.eventType ? eventTypeLabel(event.eventType) : '—'}</td>
            <td>{nameOrShortId(actorNames, event.actorId)}</td>
            <td>{nameOrShortId(vmNames, event.vmId)}</td>
            <td className={tableStyles.mono}>{event.sourceAddress || '—'}</td>
            <td>
              <Badge tone={toneOfColour(resultTone(event.result))}>{event.result}</Badge>
            </td>
          </>
        )}
      />

      <footer className={styles.footer}>
        <span>
          Page {page} of {pages} · {total} total
        </span>
        <span className={styles.pager}>
          <Button size="sm" disabled={page <= 1} onClick={() => setPage((p) => Math.max(1, p - 1))}>
            Previous
          </Button>
          <Button size="sm" disabled={page >= pages} onClick={() => setPage((p) => p + 1)}>
            Next
          </Button>
        </span>
      </footer>
    </div>
  );
}
