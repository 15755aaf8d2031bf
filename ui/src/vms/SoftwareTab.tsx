// The drawer's Software tab: installs waiting for approval (polled every 15 seconds while the tab is
// open), what was installed and removed today, and the searchable list of installed applications.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { ReactElement, ReactNode } from 'react';
import { Hourglass, Package, PackageMinus, PackagePlus, Search, TriangleAlert } from 'lucide-react';
import { useAttention } from '../frame/hooks';
import { failureText } from '../kit/failure';
import { usePoller } from '../kit/usePoller';
import { useRequestGuard } from '../kit/useRequestGuard';
import { Spinner } from '../kit/Spinner';
import {
  approveInstallRequest,
  denyInstallRequest,
  loadDailySoftwareReport,
  loadInstalledApps,
  loadPendingInstallRequests,
} from './api';
import type { DrawerPanelProps } from './drawerPanels';
import { InstallRequestCard, type Decision } from './InstallRequestCard';
import { installedApps, isNewApp, matchingApps } from './software';
import type { DailySoftwareReport, InstallRequest, InstalledApp } from './types';
import styles from './SoftwareTab.module.css';

export const SOFTWARE_POLL_MS = 15_000;

function Block({
  title,
  icon,
  tone,
  children,
}: {
  title: string;
  icon: ReactNode;
  tone: 'amber' | 'green' | 'blue';
  children: ReactNode;
}): ReactElement {
  return (
    <section className={styles.block} aria-label={title}>
      <h3 className={styles.heading} data-tone={tone}>
        <span aria-hidden="true">{icon}</span>
        {title}
      </h3>
      {children}
    </section>
  );
}

function Loading(): ReactElement {
  return (
    <p className={styles.muted}>
      <Spinner size={14} /> Loading…
    </p>
  );
}

export function SoftwareTab({ vmId, canEdit }: DrawerPanelProps): ReactElement {
  const { refreshPendingInstalls } = useAttention();
  const [requests, setRequests] = useState<InstallRequest[] | null>(null);
  const [apps, setApps] = useState<InstalledApp[] | null>(null);
  const [daily, setDaily] = useState<DailySoftwareReport | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const [search, setSearch] = useState('');
  const guard = useRequestGuard();
  const pollGuard = useRequestGuard();

  useEffect(() => {
    const ticket = guard.begin();
    setError(null);
    Promise.all([
      loadPendingInstallRequests(vmId),
      loadInstalledApps(vmId),
      loadDailySoftwareReport(vmId),
    ]).then(
      ([waiting, installed, changes]) => {
        if (!ticket.isCurrent()) return;
        setRequests(waiting);
        setApps(installed);
        setDaily(changes);
      },
      (caught: unknown) =>
        ticket.isCurrent() &&
        setError(failureText(caught, 'Could not load the install requests for this computer.')),
    );
  }, [guard, vmId]);

  // The waiting list follows the service; a failed poll changes nothing.
  const poll = useCallback(() => {
    const ticket = pollGuard.begin();
    return loadPendingInstallRequests(vmId).then(
      (waiting) => ticket.isCurrent() && setRequests(waiting),
      () => {},
    );
  }, [pollGuard, vmId]);
  usePoller(poll, SOFTWARE_POLL_MS, { immediate: false });

  const decide = async (request: InstallRequest, decision: Decision): Promise<void> => {
    setError(null);
    setBusy((ids) => new Set(ids).add(request.id));
    try {
      await (decision === 'approve' ? approveInstallRequest(request.id) : denyInstallRequest(request.id));
      setRequests((list) => list && list.filter((r) => r.id !== request.id));
      refreshPendingInstalls();
    } catch (caught) {
      setError(
        failureText(
          caught,
          decision === 'approve' ? 'Could not approve the install.' : 'Could not deny the install.',
        ),
      );
    } finally {
      setBusy((ids) => {
        const next = new Set(ids);
        next.delete(request.id);
        return next;
      });
    }
  };

  const listed = useMemo(() => (apps ? installedApps(apps) : null), [apps]);
  const shown = useMemo(() => (listed ? matchingApps(listed, search) : null), [listed, search]);
  const now = Date.now();

  return (
    <div className={styles.tab}>
      {error && (
        <p className={styles.errorStrip} role="alert">
          <TriangleAlert size={16} aria-hidden="true" />
          {error}
        </p>
      )}

      <Block title="Waiting for approval" icon={<Hourglass size={15} />} tone="amber">
        {requests === null ? (
          <Loading />
        ) : requests.length === 0 ? (
          <p className={styles.muted}>
            No installs are waiting. New installs on this computer will appear here.
          </p>
        ) : (
          <ul className={styles.cards}>
            {requests.map((request) => (
              <InstallRequestCard
                key={request.id}
                request={request}
                canDecide={canEdit}
                busy={busy.has(request.id)}
                onDecide={(r, d) => void decide(r, d)}
              />
            ))}
          </ul>
        )}
      </Block>

      <Block
        title={daily ? `Installed & removed on ${daily.date}` : 'Installed & removed today'}
        icon={<PackagePlus size={15} />}
        tone="green"
      >
        {daily === null ? (
          <Loading />
        ) : daily.installed.length === 0 && daily.removed.length === 0 ? (
          <p className={styles.muted}>Nothing was installed or removed today.</p>
        ) : (
          <ul className={styles.lines}>
            {daily.installed.map((app, i) => (
              <li key={`i-${i}`} className={styles.line}>
                <PackagePlus size={15} className={styles.added} aria-hidden="true" />
                <span className={styles.lineText}>
                  <span className={styles.strong}>{app.name}</span>{' '}
                  <span className={styles.muted}>
                    {app.publisher ?? ''}
                    {app.version ? ` · ${app.version}` : ''}
                  </span>
                </span>
                <span className={styles.pill} data-tone="green">
                  installed
                </span>
              </li>
            ))}
            {daily.removed.map((app, i) => (
              <li key={`r-${i}`} className={styles.line}>
                <PackageMinus size={15} className={styles.removed} aria-hidden="true" />
                <span className={styles.lineText}>
                  <span className={styles.strong}>{app.name}</span>{' '}
                  <span className={styles.muted}>{app.publisher ?? ''}</span>
                </span>
                <span className={styles.pill} data-tone="grey">
                  removed
                </span>
              </li>
            ))}
          </ul>
        )}
      </Block>

      <Block
        title={listed ? `Installed apps (${listed.length})` : 'Installed apps'}
        icon={<Package size={15} />}
        tone="blue"
      >
        <label className={styles.search}>
          <Search size={14} aria-hidden="true" />
          <input
            type="search"
            aria-label="Search installed apps"
            placeholder="Search installed apps…"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
        </label>
        {shown === null || listed === null ? (
          <Loading />
        ) : listed.length === 0 ? (
          <p className={styles.muted}>
            No installed apps reported yet. The agent reports them within a few minutes of coming online.
          </p>
        ) : shown.length === 0 ? (
          <p className={styles.muted}>No apps match your search.</p>
        ) : (
          <ul className={styles.lines}>
            {shown.map((app) => (
              <li key={app.id} className={styles.line}>
                <span className={styles.lineText}>
                  <span className={styles.strong}>{app.name}</span>
                  {isNewApp(app, now) && (
                    <span className={styles.pill} data-tone="green">
                      new
                    </span>
                  )}
                  {app.publisher && <span className={styles.muted}>{app.publisher}</span>}
                </span>
                {app.version && <span className={styles.version}>{app.version}</span>}
              </li>
            ))}
          </ul>
        )}
      </Block>
    </div>
  );
}
