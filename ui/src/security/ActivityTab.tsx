// The Activity tab: one machine's activity samples by category, with task screenshots.
import { useEffect, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Camera, RefreshCw } from 'lucide-react';
import { Badge, toneOfColour } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { Select } from '../kit/Field';
import { FilterChips } from '../kit/FilterChips';
import type { FilterChip } from '../kit/FilterChips';
import { DataTable } from '../kit/DataTable';
import { failureText } from '../kit/failure';
import { useGuardedLoad } from '../kit/useGuardedLoad';
import { useObjectUrl } from '../kit/useObjectUrl';
import { useRequestGuard } from '../kit/useRequestGuard';
import type { MachineOption } from '../workstations/machineOptions';
import { loadActivityScreenshot } from '../audit/api';
import { loadActivity } from './api';
import { ACTIVITY_CATEGORIES, categoryTone, durationText, isWebLink } from './formats';
import { ScreenshotLightbox } from './ScreenshotLightbox';
import type { ActivitySample } from './types';
import styles from './ActivityTab.module.css';

export const ACTIVITY_PAGE_SIZE = 25;
const CATEGORY_CHIPS: readonly FilterChip<string>[] = [
  { value: 'All', label: 'All', tone: 'blue' },
  ...ACTIVITY_CATEGORIES.map((c) => ({ value: c, label: c, tone: categoryTone(c) })),
];
const COLUMNS = ['Time', 'Application', 'Window / URL', 'Task', 'Category', 'Duration', ''];

export interface ActivityTabProps {
  /** All machines, or null while they load. */
  machines: readonly MachineOption[] | null;
  machinesError: string | null;
}

export function machineOptionLabel(m: Pick<MachineOption, 'name' | 'employeeName' | 'vmCode'>): string {
  return `${m.name} (${m.employeeName || m.vmCode})`;
}

export function ActivityTab({ machines, machinesError }: ActivityTabProps): ReactElement {
  const [chosenVm, setChosenVm] = useState<string | null>(null);
  const [category, setCategory] = useState<string>('All');
  const [page, setPage] = useState(1);
  const [shotError, setShotError] = useState<string | null>(null);
  const [shot, setShot] = useState<{ blob: Blob; title: string } | null>(null);
  const shotGuard = useRequestGuard();
  // The lightbox's address exists while it shows; the holder releases it on close and when the tab goes.
  const shotUrl = useObjectUrl(shot?.blob);

  const vmId = chosenVm ?? machines?.[0]?.id ?? null;
  const load = useMemo(
    () =>
      vmId
        ? () =>
            loadActivity({
              vmId,
              category: category === 'All' ? undefined : category,
              page,
              pageSize: ACTIVITY_PAGE_SIZE,
            })
        : null,
    [vmId, category, page],
  );
  const activity = useGuardedLoad(load, 'Failed to load activity.');
  const samples = activity.data?.items ?? [];
  const total = activity.data?.totalCount ?? 0;
  const loading = activity.loading;

  // A new read clears a failed screenshot's message along with its own.
  useEffect(() => setShotError(null), [load]);

  function refresh(): void {
    setShotError(null);
    activity.reload();
  }

  function openScreenshot(sample: ActivitySample): void {
    if (!sample.screenshotRef) return;
    const ticket = shotGuard.begin();
    loadActivityScreenshot(sample.screenshotRef).then(
      (blob) => {
        if (ticket.isCurrent())
          setShot({ blob, title: sample.taskLabel || sample.applicationName || 'Task screenshot' });
      },
      (caught: unknown) =>
        ticket.isCurrent() && setShotError(failureText(caught, 'Failed to load the screenshot.')),
    );
  }

  const first = total === 0 ? 0 : (page - 1) * ACTIVITY_PAGE_SIZE + 1;
  const last = Math.min(total, page * ACTIVITY_PAGE_SIZE);
  const error = activity.error ?? shotError;
  const shownError = error ?? machinesError;

  return (
    <div className={styles.tab}>
      <div className={styles.controls}>
        <Select
          label="Machine"
          hideLabel
          value={vmId ?? ''}
          disabled={!machines || machines.length === 0}
          onChange={(e) => {
            setChosenVm(e.target.value);
            setPage(1);
          }}
          options={
            machines && machines.length > 0
              ? machines.map((m) => ({ value: m.id, label: machineOptionLabel(m) }))
              : [{ value: '', label: 'No VMs' }]
          }
        />
        <FilterChips
          label="Category"
          appearance="solid"
          value={category}
          onSelect={(c) => {
            setCategory(c);
            setPage(1);
          }}
          chips={CATEGORY_CHIPS}
        />
        <Button size="sm" icon={<RefreshCw size={14} />} disabled={!vmId} onClick={refresh}>
          Refresh
        </Button>
      </div>

      {shownError && (
        <p role="alert" className={styles.errorStrip}>
          {shownError}
        </p>
      )}

      <DataTable
        label="Activity samples"
        columns={COLUMNS}
        rows={samples}
        rowKey={(sample) => sample.id}
        loading={loading || (machines === null && !machinesError)}
        loadingLabel="Loading activity"
        empty={
          error ? null : (
            <>
              <div className={styles.emptyTitle}>No activity recorded for this machine yet</div>
              <div>
                Samples appear here once the agent reports activity (enable Activity Logging in Policies).
              </div>
            </>
          )
        }
        renderCells={(s) => (
          <>
            <td className={styles.time}>{new Date(s.capturedUtc).toLocaleString()}</td>
            <td className={styles.app}>{s.applicationName}</td>
            <td className={styles.window}>
              <WindowCell sample={s} />
            </td>
            <td>{s.taskLabel || '—'}</td>
            <td>
              <Badge tone={toneOfColour(categoryTone(s.category))}>{s.category}</Badge>
            </td>
            <td>{durationText(s.durationSeconds)}</td>
            <td>
              {s.screenshotRef && (
                <IconButton
                  size="sm"
                  label="View task screenshot"
                  icon={<Camera size={15} />}
                  onClick={() => openScreenshot(s)}
                />
              )}
            </td>
          </>
        )}
      />

      {total > ACTIVITY_PAGE_SIZE && (
        <div className={styles.pager}>
          <span>
            {first}–{last} of {total}
          </span>
          <IconButton
            size="sm"
            variant="secondary"
            label="Previous page"
            icon={<span aria-hidden="true">‹</span>}
            disabled={page <= 1 || loading}
            onClick={() => setPage((p) => p - 1)}
          />
          <IconButton
            size="sm"
            variant="secondary"
            label="Next page"
            icon={<span aria-hidden="true">›</span>}
            disabled={last >= total || loading}
            onClick={() => setPage((p) => p + 1)}
          />
        </div>
      )}

      <ScreenshotLightbox
        shot={shot && shotUrl ? { url: shotUrl, title: shot.title } : null}
        onClose={() => setShot(null)}
      />
    </div>
  );
}

function WindowCell({ sample }: { sample: ActivitySample }): ReactElement {
  if (sample.url) {
    return isWebLink(sample.url) ? (
      <a href={sample.url} target="_blank" rel="noopener noreferrer" className={styles.link}>
        {sample.url}
      </a>
    ) : (
      <span title={sample.url}>{sample.url}</span>
    );
  }
  return <span>{sample.windowTitle || '—'}</span>;
}
