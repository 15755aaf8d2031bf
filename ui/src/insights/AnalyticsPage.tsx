// The Analytics section: tracked time by category and the largest applications, for the estate or one
// machine over the last day, week or month, with the categorisation rules that decide the split.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { loadActivitySummary } from '../audit/api';
import type { ActivitySummary } from '../audit/types';
import { useEstate, useFrameSession } from '../frame/hooks';
import { Select } from '../kit/Field';
import { FilterChips } from '../kit/FilterChips';
import { failureText } from '../kit/failure';
import { Spinner } from '../kit/Spinner';
import { useReadOnly } from '../kit/readOnly';
import { useRequestGuard } from '../kit/useRequestGuard';
import { PERIODS, machineOptionLabel, periodWindow, type PeriodId } from './analytics';
import { SummaryFigures } from './SummaryFigures';
import { RulesPanel } from './RulesPanel';
import styles from './Analytics.module.css';

const TOP_APPLICATIONS = 10;
const ALL = '';

export function AnalyticsPage(): ReactElement {
  const { rows } = useEstate();
  const { role } = useFrameSession();
  const readOnly = useReadOnly();
  const canEdit = (role === 'SuperAdministrator' || role === 'Administrator') && !readOnly;
  const [vmId, setVmId] = useState(ALL);
  const [period, setPeriod] = useState<PeriodId>('week');
  const [rulesVersion, setRulesVersion] = useState(0);
  const [summary, setSummary] = useState<ActivitySummary | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const guard = useRequestGuard();

  useEffect(() => {
    const ticket = guard.begin();
    setLoading(true);
    setError(null);
    loadActivitySummary({
      vmId: vmId === ALL ? undefined : vmId,
      ...periodWindow(period, new Date()),
      topApplications: TOP_APPLICATIONS,
    }).then(
      (next) => {
        if (!ticket.isCurrent()) return;
        setSummary(next);
        setLoading(false);
      },
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        setSummary(null);
        setError(failureText(caught, 'Failed to load analytics.'));
        setLoading(false);
      },
    );
  }, [guard, vmId, period, rulesVersion]);

  const machines = useMemo(
    () => [
      { value: ALL, label: 'All employees' },
      ...rows.map((row) => ({ value: row.id, label: machineOptionLabel(row) })),
    ],
    [rows],
  );
  const onRulesChanged = useCallback(() => setRulesVersion((n) => n + 1), []);

  return (
    <div className={styles.page}>
      <div className={styles.pageHead}>
        <h2 className={styles.title}>Analytics</h2>
        <div className={styles.controls}>
          <Select
            label="Show analytics for"
            fieldSize="sm"
            value={vmId}
            options={machines}
            onChange={(e) => setVmId(e.target.value)}
          />
          <FilterChips
            label="Period"
            value={period}
            onSelect={setPeriod}
            chips={PERIODS.map((p) => ({ value: p.id, label: p.label }))}
          />
        </div>
      </div>

      {loading ? (
        <p className={styles.muted}>
          <Spinner size={14} /> Loading analytics…
        </p>
      ) : error ? (
        <p className={styles.errorStrip} role="alert">
          {error}
        </p>
      ) : summary ? (
        <SummaryFigures summary={summary} />
      ) : null}

      <RulesPanel canEdit={canEdit} onRulesChanged={onRulesChanged} />
    </div>
  );
}
