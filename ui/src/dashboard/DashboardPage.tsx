// The console's home: greeting, counters, the administrator's card, fleet activity, what needs
// attention, the searchable machine grid and the rule-based insights.
import { useCallback, useEffect, useMemo, useState, type ReactElement } from 'react';
import { NoAccess } from '../kit/NoAccess';
import { useRequestGuard } from '../kit/useRequestGuard';
import { useEstate, useFrameSession, useLiveStatus, useNavigation } from '../frame/hooks';
import { estateHealth } from '../workstations/health';
import { requestDetails } from '../workstations/detailsLink';
import type { WorkstationRow } from '../workstations/types';
import { AdminCard } from './AdminCard';
import { loadWeekActivitySummary, type ActivitySummary } from './api';
import { Counters } from './Counters';
import {
  dashboardFigures,
  estateSearchKey,
  estateSearchTerm,
  matchesEstateTerm,
  narrowsEstateTerm,
} from './figures';
import { useFilteredRows } from '../kit/useFilteredRows';
import { searchKeys } from '../kit/searchKeys';
import { FleetActivity } from './FleetActivity';
import { FocusRing } from './FocusRing';
import { Greeting } from './Greeting';
import { buildInsights } from '../workstations/insights';
import { InsightsPanel } from './InsightsPanel';
import { NeedsAttention } from './NeedsAttention';
import { VmGrid } from './VmGrid';
import styles from './DashboardPage.module.css';

export function DashboardPage(): ReactElement {
  const { me } = useFrameSession();
  const { rows, error, openStreamWindow } = useEstate();
  const { liveStatus } = useLiveStatus();
  // Filtered in the key's own render: the search texts are kept beside the list, a longer term only
  // narrows the cards shown before, and only the cards on screen are drawn.
  const { searchText, allowedSections, goToSection } = useNavigation();
  const term = estateSearchTerm(searchText);
  const [summary, setSummary] = useState<ActivitySummary | null>(null);
  const guard = useRequestGuard();

  // Read once per visit; a failure leaves the figures empty, without a message.
  useEffect(() => {
    const ticket = guard.begin();
    loadWeekActivitySummary().then(
      (next) => {
        if (ticket.isCurrent()) setSummary(next);
      },
      () => {},
    );
  }, [guard]);

  const figures = useMemo(() => dashboardFigures(rows), [rows]);
  const health = useMemo(() => estateHealth(rows, liveStatus), [rows, liveStatus]);
  const insights = useMemo(() => buildInsights(rows), [rows]);
  const keys = searchKeys(rows, estateSearchKey);
  const matching = useFilteredRows(
    rows,
    (row, i) => matchesEstateTerm(row, term, keys[i]),
    [term],
    narrowsEstateTerm,
  );
  // A machine that needs attention is in error, stopped or out of date, so a stream window could only
  // refuse: its drawer, with its status, activity and actions, is where it is looked into.
  const canOpenDetails = allowedSections.includes('vms');
  const openDetails = useCallback(
    (row: WorkstationRow): void => {
      goToSection('vms');
      requestDetails(row.id);
    },
    [goToSection],
  );

  // Figures built from a refused list would be zeros that mean nothing.
  if (error?.status === 403 && rows.length === 0) {
    return (
      <div className={styles.page}>
        <NoAccess what="the machines of this estate" />
      </div>
    );
  }

  return (
    <div className={styles.page}>
      <Greeting displayName={me?.displayName} health={health} />
      <Counters figures={figures} />
      <div className={styles.panels}>
        <AdminCard me={me} />
        <FleetActivity summary={summary} />
        <FocusRing summary={summary} />
        <NeedsAttention
          rows={rows}
          count={figures.needsAttention}
          stillConnecting={figures.stillConnecting}
          onOpen={canOpenDetails ? openDetails : null}
        />
      </div>
      <VmGrid rows={matching} search={searchText} onView={openStreamWindow} />
      <InsightsPanel insights={insights} needsAttention={figures.needsAttention} health={health} />
    </div>
  );
}
