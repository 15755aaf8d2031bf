// The Overview tab: the module's state, the last 24 hours in numbers, and the way into every section.
import { useMemo } from 'react';
import type { ReactElement } from 'react';
import { useEstate } from '../frame/hooks';
import { Panel } from '../kit/Panel';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { loadEventSummary, loadTolvaneStatus } from './api';
import { SectionCards, SummaryTiles, TopBlocked } from './parts';
import type { SectionId, TolvaneSectionEntry } from './sections';
import styles from './Tolvane.module.css';

export function ModuleState({ enabled }: { enabled: boolean | null }): ReactElement {
  return <strong>{enabled === null ? '…' : enabled ? 'enabled' : 'disabled'}</strong>;
}

export function OverviewPage({
  sections,
  onOpenSection,
}: {
  sections: readonly TolvaneSectionEntry[];
  onOpenSection: (id: SectionId) => void;
}): ReactElement {
  const { rows } = useEstate();
  const loadStatus = useMemo(() => () => loadTolvaneStatus(), []);
  const status = useGuardedLoad(loadStatus, '');
  const loadSummary = useMemo(() => () => loadEventSummary(), []);
  const summary = useGuardedLoad(loadSummary, 'Failed to load the summary.');
  const enabled = status.data?.enabled ?? null;
  const count = rows.length;

  return (
    <div className={styles.page}>
      <Panel glass>
        <p className={styles.status}>
          <span className={`${styles.dot} ${enabled ? styles.dotOn : ''}`} aria-hidden="true" />
          <span>
            Tolvane is <ModuleState enabled={enabled} /> for {count} monitored{' '}
            {count === 1 ? 'machine' : 'machines'}.
          </span>
        </p>
      </Panel>
      {summary.loading && <p className={styles.muted}>Loading activity…</p>}
      {summary.data && (
        <>
          <SummaryTiles summary={summary.data} />
          {summary.data.topBlockedDomains.length > 0 && (
            <Panel glass>
              <TopBlocked summary={summary.data} label="TOP BLOCKED (24 H)" limit={8} />
            </Panel>
          )}
          {summary.data.total === 0 && <p className={styles.muted}>No events in the last 24 hours.</p>}
        </>
      )}
      <SectionCards sections={sections} onOpen={onOpenSection} />
    </div>
  );
}
