// The per-machine screenshots list: day counts, a date range filter, the page's screenshots grouped by
// local day, the viewer, five kinds of deletion, "Save & Clear" and the retention badge.
//   <ScreenshotsList vmId={row.id} employee={row.employee} />
import { useCallback, useMemo, useState } from 'react';
import type { ReactElement } from 'react';
import { Images, Trash2, X } from 'lucide-react';
import { useCapabilityCheck } from '../frame/hooks';
import { useRetentionOverview } from '../retention/useRetentionOverview';
import { Button } from '../kit/Button';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { EmptyState } from '../kit/EmptyState';
import { NoticeStrip, type Notice } from '../kit/NoticeStrip';
import { Pager } from '../kit/Pager';
import { SelectionBar } from '../kit/SelectionBar';
import { SelectionCheckbox } from '../kit/SelectionCheckbox';
import { Spinner } from '../kit/Spinner';
import { MEDIA_PAGE_SIZE, deleteScreenshot, loadScreenshotDays, loadScreenshotsPage } from './api';
import { MediaListHeader } from './MediaListHeader';
import { selectAllState } from './paging';
import { localDateTime } from './RecordingPlayer';
import { ScreenshotCard } from './ScreenshotCard';
import { ScreenshotViewer } from './ScreenshotViewer';
import {
  activeRange,
  dayLabel,
  groupByDay,
  localMidnight,
  utcOffsetMinutes,
  viewerPosition,
  viewerStep,
} from './screenshotRules';
import { useBulkDeletion } from './useBulkDeletion';
import { useMediaList, type MediaListPage } from './useMediaList';
import { useShotImage, useShotImages } from './useShotImages';
import type { DayCount, Screenshot } from './types';
import styles from './Media.module.css';
import shotStyles from './Screenshots.module.css';

export interface ScreenshotsListProps {
  vmId: string;
  employee?: string | null;
}

interface Loaded extends MediaListPage<Screenshot> {
  days: DayCount[];
}

/** The viewer's place; `pending` while the neighbouring page it steps to loads. */
interface ViewerState {
  index: number;
  pending: 'first' | 'last' | null;
}

const plural = (n: number): string => `${n.toLocaleString()} screenshot${n === 1 ? '' : 's'}`;

export function ScreenshotsList({ vmId, employee }: ScreenshotsListProps): ReactElement {
  const name = employee?.trim() ? employee : 'this employee';
  const { capabilities } = useCapabilityCheck();
  const canDelete = capabilities.has('DeleteScreenshots');
  const retention = useRetentionOverview();

  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const range = useMemo(() => activeRange(from, to), [from, to]);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [viewer, setViewer] = useState<ViewerState | null>(null);
  const [deleting, setDeleting] = useState<Screenshot | null>(null);

  // The page and the day counts come together.
  const load = useCallback(
    (page: number): Promise<Loaded> =>
      Promise.all([
        loadScreenshotsPage(vmId, page, range),
        loadScreenshotDays(vmId, utcOffsetMinutes()),
      ]).then(([answer, days]) => ({ items: answer.items, total: answer.totalCount, days })),
    [vmId, range],
  );
  const list = useMediaList<Screenshot, Loaded>({
    load,
    fallback: 'Failed to load screenshots.',
    // A viewer step waiting for its neighbouring page ends on it, or closes when it came empty.
    onShown: (answer) =>
      setViewer((v) => {
        if (!v?.pending) return v;
        if (answer.items.length === 0) return null;
        return { index: v.pending === 'first' ? 0 : answer.items.length - 1, pending: null };
      }),
    onFailed: () => setViewer(null),
  });
  const { page, setPage, loaded, items, loading, error, reload, selected, setSelected } = list;
  const refs = useMemo(() => items.flatMap((s) => (s.screenshotRef ? [s.screenshotRef] : [])), [items]);
  const images = useShotImages(refs, { paused: loading });
  const groups = useMemo(() => groupByDay(items), [items]);
  const dayCounts = useMemo(() => new Map((loaded?.days ?? []).map((d) => [d.date, d.count])), [loaded]);
  const dayTotal = useMemo(() => (loaded?.days ?? []).reduce((s, d) => s + d.count, 0), [loaded]);
  const total = loaded?.total ?? 0;
  const selectedIds = list.selectedItems.map((s) => s.id);
  // Stable, so that a card is drawn again only when its own selection or image changes.
  const { toggle } = list;
  const selectShot = useCallback((shot: Screenshot, on: boolean) => toggle([shot.id], on), [toggle]);
  const openShot = useCallback(
    (shot: Screenshot) => setViewer({ index: items.indexOf(shot), pending: null }),
    [items],
  );

  const setRange = (nextFrom: string, nextTo: string): void => {
    const before = activeRange(from, to);
    const after = activeRange(nextFrom, nextTo);
    setFrom(nextFrom);
    setTo(nextTo);
    if (JSON.stringify(before) !== JSON.stringify(after)) setPage(1);
  };

  const afterDeletion = useCallback(() => {
    setViewer(null);
    setSelected(new Set());
    setDeleting(null);
    reload();
    void retention.reload();
  }, [setSelected, reload, retention]);

  const bulk = useBulkDeletion({
    noun: 'screenshot',
    employee: name,
    onNotice: setNotice,
    onReload: reload,
    onDeleted: afterDeletion,
    onQueued: () => setSelected(new Set()),
  });

  const deleteDay = (date: string): void => {
    const label = dayLabel(date);
    void bulk.start(
      { title: `Delete all screenshots from ${label}`, ids: 'all', fact: { label: 'Day', value: label } },
      {
        vmId,
        scope: label,
        fromUtc: localMidnight(date).toISOString(),
        toUtc: localMidnight(date, 1).toISOString(),
      },
    );
  };

  const deleteRange = (): void => {
    if (!range) return;
    const dates = from === to ? dayLabel(from) : `${dayLabel(from)} – ${dayLabel(to)}`;
    void bulk.start(
      { title: 'Delete screenshots in this date range', ids: 'all', fact: { label: 'Dates', value: dates } },
      { vmId, scope: `${dayLabel(from)} – ${dayLabel(to)}`, ...range },
    );
  };

  const deleteSelected = (): void => {
    const n = selectedIds.length;
    void bulk.start(
      {
        title: `Delete ${n} selected screenshot${n === 1 ? '' : 's'}`,
        ids: selectedIds,
        fact: { label: 'Scope', value: `${n} selected` },
      },
      { vmId, scope: `${n} selected`, ids: selectedIds },
    );
  };

  // The viewer.
  // While the neighbouring page loads, the viewer keeps showing where it was, with no step offered.
  const at = viewer ? { page, index: viewer.index, count: items.length, total } : null;
  const shown = at ? (items[at.index] ?? null) : null;
  const shownImage = useShotImage(images, shown?.screenshotRef);
  const steppable = at !== null && !viewer?.pending;
  const step = (direction: -1 | 1): void => {
    if (!at || !steppable) return;
    const next = viewerStep(at, direction);
    if (!next) return;
    if (next.kind === 'index') setViewer({ index: next.index, pending: null });
    else {
      setViewer({ index: at.index, pending: next.pick });
      setPage(next.page);
    }
  };

  let caption = 'TASK SCREENSHOTS';
  if (loaded && !error) caption += ` · ${(range ? total : dayTotal).toLocaleString()}`;

  return (
    <section className={styles.list} aria-label={`Screenshots of ${name}`}>
      <MediaListHeader
        kind="screenshots"
        vmId={vmId}
        employee={name}
        caption={caption}
        canDelete={canDelete}
        list={list}
        selectable={!loading && !error && items.length > 0}
        retention={retention}
        onNotice={setNotice}
        onDeleteAll={
          dayTotal > 0
            ? () =>
                void bulk.start(
                  {
                    title: `Delete all screenshots for ${name}`,
                    ids: 'all',
                    fact: { label: 'Scope', value: 'Every screenshot' },
                  },
                  { vmId, scope: `all screenshots for ${name}` },
                )
            : null
        }
        deleteBusy={bulk.busy}
        onRefresh={() => {
          reload();
          void retention.reload();
        }}
      />

      <div className={shotStyles.filterBar}>
        <label className={shotStyles.dateField}>
          From
          <input
            type="date"
            className={styles.dateInput}
            value={from}
            max={to || undefined}
            onChange={(event) => setRange(event.target.value, to)}
          />
        </label>
        <label className={shotStyles.dateField}>
          To
          <input
            type="date"
            className={styles.dateInput}
            value={to}
            min={from || undefined}
            onChange={(event) => setRange(from, event.target.value)}
          />
        </label>
        {(from || to) && (
          <Button size="sm" variant="ghost" icon={<X size={14} />} onClick={() => setRange('', '')}>
            Clear
          </Button>
        )}
        <span className={styles.spacer} />
        {canDelete && range && (
          <Button
            size="sm"
            variant="dangerSubtle"
            icon={<Trash2 size={14} />}
            disabled={bulk.busy}
            onClick={deleteRange}
          >
            Delete this range
          </Button>
        )}
      </div>

      <NoticeStrip notice={notice} onDismiss={() => setNotice(null)} />
      {bulk.banner}

      {error ? (
        <p role="alert" className={styles.errorLine}>
          {error}
        </p>
      ) : loading && !viewer?.pending ? (
        <Spinner size={22} label="Loading screenshots" />
      ) : items.length === 0 ? (
        range ? (
          <EmptyState
            icon={<Images size={22} />}
            title="No screenshots in this date range"
            text="Choose different dates or clear the filter."
          />
        ) : (
          <EmptyState
            icon={<Images size={22} />}
            title="No screenshots yet"
            text="Screenshots appear here once the agent captures them (enable activity screenshots in Policies)."
          />
        )
      ) : (
        <>
          <Pager
            noun="screenshots"
            position="top"
            page={page}
            pageSize={MEDIA_PAGE_SIZE}
            total={total}
            busy={loading}
            onPageChange={setPage}
          />
          {groups.map((group) => {
            const label = dayLabel(group.date);
            const dayCount = dayCounts.get(group.date) ?? group.items.length;
            const ids = group.items.map((s) => s.id);
            return (
              <section key={group.date} className={shotStyles.group} aria-label={label}>
                <div className={shotStyles.groupHeader}>
                  {canDelete && (
                    <SelectionCheckbox
                      label={`Select screenshots shown from ${label}`}
                      checked={selectAllState(selected, group.items)}
                      onCheckedChange={(on) => list.toggle(ids, on)}
                    />
                  )}
                  <span className={shotStyles.dayLabel}>{label}</span>
                  <span className={shotStyles.dayCount}>
                    {plural(dayCount)}
                    {dayCount > group.items.length ? ` · ${group.items.length.toLocaleString()} shown` : ''}
                  </span>
                  <span className={styles.spacer} />
                  {canDelete && (
                    <Button
                      size="sm"
                      variant="dangerSubtle"
                      icon={<Trash2 size={14} />}
                      disabled={bulk.busy}
                      onClick={() => deleteDay(group.date)}
                    >
                      Delete all from this day
                    </Button>
                  )}
                </div>
                <ul className={shotStyles.grid}>
                  {group.items.map((shot) => (
                    <ScreenshotCard
                      key={shot.id}
                      shot={shot}
                      images={images}
                      canDelete={canDelete}
                      selected={selected.has(shot.id)}
                      onSelect={selectShot}
                      onOpen={openShot}
                      onDelete={setDeleting}
                    />
                  ))}
                </ul>
              </section>
            );
          })}
          <Pager
            noun="screenshots"
            position="bottom"
            page={page}
            pageSize={MEDIA_PAGE_SIZE}
            total={total}
            busy={loading}
            onPageChange={setPage}
          />
        </>
      )}

      {canDelete && (
        <SelectionBar
          count={selectedIds.length}
          noun="screenshot"
          busy={bulk.busy}
          onClear={() => setSelected(new Set())}
          onDeleteSelected={deleteSelected}
        />
      )}

      <ScreenshotViewer
        shot={shown}
        image={shownImage}
        position={at ? viewerPosition(at) : 0}
        total={total}
        canPrevious={steppable && viewerStep(at, -1) !== null}
        canNext={steppable && viewerStep(at, 1) !== null}
        canDelete={canDelete}
        onStep={step}
        onDelete={() => shown && setDeleting(shown)}
        onClose={() => setViewer(null)}
      />
      {bulk.dialog}
      <DestructiveActionDialog
        open={deleting !== null}
        title="Delete screenshot"
        facts={
          deleting
            ? [
                { label: 'Captured', value: localDateTime(deleting.capturedUtc) },
                { label: 'Employee', value: name },
                { label: 'Application', value: deleting.taskLabel || deleting.applicationName || '—' },
              ]
            : []
        }
        description="The screenshot image is permanently deleted; the activity record is kept. This cannot be undone."
        confirmLabel="Delete screenshot"
        onConfirm={async () => {
          if (!deleting) return;
          await deleteScreenshot(vmId, deleting.id);
          setNotice({ tone: 'success', text: 'Screenshot deleted.' });
          afterDeletion();
        }}
        onClose={() => setDeleting(null)}
      />
    </section>
  );
}
