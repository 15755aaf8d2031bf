// "Activity & Audit Logs": the Activity and Audit Trail tabs, with the machine and actor names
// that both tables show, and the Tolvane tab while the filter is on and its logs may be read.
import { Suspense, useEffect, useState } from 'react';
import type { ReactElement } from 'react';
import { Tabs } from 'radix-ui';
import { TriangleAlert } from 'lucide-react';
import { useAttention, useCapabilityCheck, useEstate, useFrameSession } from '../frame/hooks';
import { Spinner } from '../kit/Spinner';
import { useRequestGuard } from '../kit/useRequestGuard';
import { machineNames, machineOptions } from '../workstations/machineOptions';
import { ActivityTab } from './ActivityTab';
import { AuditTrailTab } from './AuditTrailTab';
import { loadAdministrators } from './api';
import { exportAllowed } from './formats';
import { useTolvaneEventList } from './logsPanels';
import styles from './ActivityAuditPage.module.css';

export const NAME_NOTICE =
  'Administrator and VM names could not be loaded, so the Actor and VM columns show identifiers instead. The audit rows themselves are complete and unaffected.';

export function ActivityAuditPage(): ReactElement {
  const { role, me } = useFrameSession();
  const isSuper = role === 'SuperAdministrator';
  const [actorNames, setActorNames] = useState<ReadonlyMap<string, string>>(new Map());
  const [adminNamesFailed, setAdminNamesFailed] = useState(false);
  const guard = useRequestGuard();
  const { tolvaneEnabled } = useAttention();
  const { capabilities } = useCapabilityCheck();
  const { rows, loading, error } = useEstate();
  const TolvaneEvents = useTolvaneEventList();
  const showTolvane = TolvaneEvents !== null && tolvaneEnabled && capabilities.has('TolvaneViewLogs');

  // The frame's rows serve the machine select and the VM names of the audit table: the estate is not
  // read again here.
  const machines = loading && rows.length === 0 && !error ? null : machineOptions(rows);
  const machinesError = error ? error.message || 'Failed to load VMs.' : null;
  const vmNames = machineNames(rows);
  const namesFailed = adminNamesFailed || machinesError !== null;

  useEffect(() => {
    if (!isSuper) return;
    const ticket = guard.begin();
    loadAdministrators().then(
      (admins) => ticket.isCurrent() && setActorNames(new Map(admins.map((a) => [a.id, a.displayName]))),
      () => ticket.isCurrent() && setAdminNamesFailed(true),
    );
  }, [guard, isSuper]);

  const canExport = exportAllowed(role, me);

  return (
    <div className={styles.page}>
      <h1 className={styles.title}>Activity &amp; Audit Logs</h1>
      <Tabs.Root defaultValue="activity" className={styles.tabs}>
        <Tabs.List className={styles.tabList} aria-label="Logs">
          <Tabs.Trigger value="activity" className={styles.tab}>
            Activity
          </Tabs.Trigger>
          <Tabs.Trigger value="audit" className={styles.tab}>
            Audit Trail
          </Tabs.Trigger>
          {showTolvane && (
            <Tabs.Trigger value="tolvane" className={styles.tab}>
              Tolvane
            </Tabs.Trigger>
          )}
        </Tabs.List>
        {namesFailed && (
          <p className={styles.notice} role="status">
            <TriangleAlert size={16} aria-hidden="true" />
            <span>{NAME_NOTICE}</span>
          </p>
        )}
        <Tabs.Content value="activity" className={styles.panel}>
          <ActivityTab machines={machines} machinesError={machinesError} />
        </Tabs.Content>
        <Tabs.Content value="audit" className={styles.panel}>
          <AuditTrailTab actorNames={actorNames} vmNames={vmNames} canExport={canExport} />
        </Tabs.Content>
        {showTolvane && (
          <Tabs.Content value="tolvane" className={styles.panel}>
            <Suspense fallback={<Spinner label="Loading…" />}>
              <TolvaneEvents rows={rows} />
            </Suspense>
          </Tabs.Content>
        )}
      </Tabs.Root>
    </div>
  );
}
