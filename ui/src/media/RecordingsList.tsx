// The per-machine recordings list: pages of 100, playback in a modal player, single and bulk deletion,
// "Save & Clear" and the retention badge. The Screen Recordings page shows it for the chosen employee;
// the workstation drawer's Recordings tab embeds it.
//   <RecordingsList vmId={row.id} employee={row.employee} />
import { useCallback, useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { Film, Play, Trash2, TriangleAlert } from 'lucide-react';
import { useCapabilityCheck } from '../frame/hooks';
import { useRetentionOverview } from '../retention/useRetentionOverview';
import { Badge } from '../kit/Badge';
import { Button, IconButton } from '../kit/Button';
import { DataTable } from '../kit/DataTable';
import { useColumnFold } from '../kit/useColumnFold';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import { EmptyState } from '../kit/EmptyState';
import { NoticeStrip, type Notice } from '../kit/NoticeStrip';
import { Pager } from '../kit/Pager';
import { useReadOnly } from '../kit/readOnly';
import { SelectionBar } from '../kit/SelectionBar';
import { SelectionCheckbox } from '../kit/SelectionCheckbox';
import { failureText } from '../kit/failure';
import { byteSizeText } from '../kit/formats';
import { useRequestGuard } from '../kit/useRequestGuard';
import { MEDIA_PAGE_SIZE, deleteRecording, loadRecordingContent, loadRecordingsPage } from './api';
import { MediaListHeader } from './MediaListHeader';
import { lengthText } from './paging';
import { RecordingPlayer, localDateTime } from './RecordingPlayer';
import { useBulkDeletion } from './useBulkDeletion';
import { useMediaList, type MediaListPage } from './useMediaList';
import type { Recording } from './types';
import styles from './Media.module.css';

export interface RecordingsListProps {
  vmId: string;
  /** The machine's employee; "this employee" when there is none. */
  employee?: string | null;
}

const COLUMNS = ['Select', 'Recording', 'Length and size', 'Actions'] as const;

export function RecordingsList({ vmId, employee }: RecordingsListProps): ReactElement {
  const name = employee?.trim() ? employee : 'this employee';
  const { capabilities } = useCapabilityCheck();
  // A read-only Recordings tab deletes nothing, whatever the data permission says.
  const readOnly = useReadOnly();
  const canDelete = capabilities.has('DeleteRecordings') && !readOnly;
  const retention = useRetentionOverview();

  const load = useCallback(
    (page: number): Promise<MediaListPage<Recording>> =>
      loadRecordingsPage(vmId, page).then((answer) => ({ items: answer.items, total: answer.totalCount })),
    [vmId],
  );
  const list = useMediaList<Recording, MediaListPage<Recording>>({
    load,
    fallback: 'Failed to load recordings.',
  });
  const { page, setPage, loaded, items, loading, failed, error, setError, reload, selected, setSelected } =
    list;
  const [notice, setNotice] = useState<Notice | null>(null);
  const [deleting, setDeleting] = useState<Recording | null>(null);
  const tableBox = useRef<HTMLDivElement>(null);
  useColumnFold(tableBox, 1, items);

  // Playback: one address at a time, released when the player closes or the list goes.
  const [playing, setPlaying] = useState<Recording | null>(null);
  const [videoUrl, setVideoUrl] = useState<string | null>(null);
  const urlRef = useRef<string | null>(null);
  const playGuard = useRequestGuard();
  const releaseVideo = useCallback(() => {
    if (urlRef.current) URL.revokeObjectURL(urlRef.current);
    urlRef.current = null;
    setVideoUrl(null);
  }, []);
  useEffect(() => releaseVideo, [releaseVideo]);

  const closePlayer = useCallback(() => {
    playGuard.invalidate();
    releaseVideo();
    setPlaying(null);
  }, [playGuard, releaseVideo]);

  function play(recording: Recording): void {
    releaseVideo();
    setPlaying(recording);
    const ticket = playGuard.begin();
    loadRecordingContent(recording.id).then(
      (blob) => {
        if (!ticket.isCurrent()) return;
        urlRef.current = URL.createObjectURL(blob);
        setVideoUrl(urlRef.current);
      },
      (caught: unknown) => {
        if (!ticket.isCurrent()) return;
        closePlayer();
        setError(failureText(caught, 'Failed to load the recording.'));
      },
    );
  }

  const afterDeletion = useCallback(
    (ids: readonly string[] | 'all') => {
      if (playing && (ids === 'all' || ids.includes(playing.id))) closePlayer();
      setSelected(new Set());
      setDeleting(null);
      if (ids === 'all' && page !== 1) setPage(1);
      else reload();
      void retention.reload();
    },
    [playing, closePlayer, page, setPage, setSelected, reload, retention],
  );

  const bulk = useBulkDeletion({
    noun: 'recording',
    employee: name,
    onNotice: setNotice,
    onReload: reload,
    onDeleted: afterDeletion,
    onQueued: () => setSelected(new Set()),
  });

  const shown = !loading && !failed;
  const pageBytes = items.reduce((s, r) => s + r.sizeBytes, 0);
  const selectedRows = list.selectedItems;
  const selectedBytes = selectedRows.reduce((s, r) => s + r.sizeBytes, 0);

  let caption = 'SCREEN RECORDINGS';
  if (loaded && loaded.total > 0) {
    caption += ` · ${loaded.total.toLocaleString()}`;
    caption +=
      loaded.total > items.length
        ? ` · ${byteSizeText(pageBytes)} on this page`
        : ` · ${byteSizeText(pageBytes)}`;
  }

  const deleteSelected = (): void => {
    const ids = selectedRows.map((r) => r.id);
    const n = ids.length;
    void bulk.start(
      { title: `Delete ${n} selected recording${n === 1 ? '' : 's'}`, ids },
      { vmId, scope: `${n} selected`, ids },
    );
  };

  return (
    <section className={styles.list} aria-label={`Screen recordings of ${name}`}>
      <MediaListHeader
        kind="recordings"
        vmId={vmId}
        employee={name}
        caption={caption}
        canDelete={canDelete}
        list={list}
        selectable={shown && items.length > 0}
        retention={retention}
        onNotice={setNotice}
        onDeleteAll={
          shown && items.length > 0
            ? () =>
                void bulk.start(
                  { title: `Delete all recordings for ${name}`, ids: 'all' },
                  { vmId, scope: `all recordings for ${name}` },
                )
            : null
        }
        deleteBusy={bulk.busy}
        onRefresh={reload}
      />

      <NoticeStrip notice={notice} onDismiss={() => setNotice(null)} />
      {bulk.banner}
      {error && (
        <p role="alert" className={styles.errorLine}>
          {error}
        </p>
      )}

      {shown && loaded && (
        <Pager
          noun="recordings"
          position="top"
          page={page}
          pageSize={MEDIA_PAGE_SIZE}
          total={loaded.total}
          onPageChange={setPage}
        />
      )}

      {failed ? (
        <EmptyState
          tone="danger"
          icon={<TriangleAlert size={22} />}
          title="Could not load recordings"
          text="This is not the same as “no recordings” — nothing here says whether this machine has any."
        />
      ) : loading ? (
        <DataTable
          label="Recordings"
          columns={COLUMNS}
          rows={null}
          rowKey={() => ''}
          renderCells={() => null}
          loading
          loadingLabel="Loading recordings"
          empty={null}
        />
      ) : items.length === 0 ? (
        <EmptyState
          icon={<Film size={22} />}
          title="No recordings yet"
          text="Recordings appear here once the agent uploads them (enable Screen Recording in Policies)."
        />
      ) : (
        <div ref={tableBox} className={styles.recordingsTable}>
          <DataTable
            label="Recordings"
            columns={canDelete ? COLUMNS : COLUMNS.slice(1)}
            rows={items}
            rowKey={(r) => r.id}
            loadingLabel="Loading recordings"
            empty={null}
            rowClassName={(r) =>
              playing?.id === r.id ? styles.rowPlaying : selected.has(r.id) ? styles.rowSelected : undefined
            }
            renderCells={(r) => {
              const when = localDateTime(r.startedUtc);
              return (
                <>
                  {canDelete && (
                    <td className={styles.checkCell}>
                      <SelectionCheckbox
                        label={`Select recording from ${when}`}
                        checked={selected.has(r.id)}
                        onCheckedChange={(on) => list.toggle([r.id], on)}
                      />
                    </td>
                  )}
                  <td>
                    <span className={styles.when}>{when}</span>
                    {r.kind === 'OnDemand' && (
                      <Badge tone="accent" className={styles.chip}>
                        On-demand
                      </Badge>
                    )}
                    <span className={styles.foldedFacts}>
                      {lengthText(r.durationSeconds)} · {byteSizeText(r.sizeBytes)}
                    </span>
                  </td>
                  <td className={styles.muted}>
                    {lengthText(r.durationSeconds)} · {byteSizeText(r.sizeBytes)}
                  </td>
                  <td>
                    <div className={styles.actionsCell}>
                      <Button
                        size="sm"
                        icon={<Play size={14} />}
                        onClick={() => play(r)}
                        aria-label={`Play recording from ${when}`}
                      >
                        Play
                      </Button>
                      {canDelete && (
                        <IconButton
                          label={`Delete recording from ${when}`}
                          title="Delete recording"
                          icon={<Trash2 size={14} />}
                          size="sm"
                          onClick={() => setDeleting(r)}
                        />
                      )}
                    </div>
                  </td>
                </>
              );
            }}
          />
        </div>
      )}

      {shown && loaded && (
        <Pager
          noun="recordings"
          position="bottom"
          page={page}
          pageSize={MEDIA_PAGE_SIZE}
          total={loaded.total}
          onPageChange={setPage}
        />
      )}

      {canDelete && (
        <SelectionBar
          count={selectedRows.length}
          noun="recording"
          bytes={selectedBytes}
          busy={bulk.busy}
          onClear={() => setSelected(new Set())}
          onDeleteSelected={deleteSelected}
        />
      )}

      {bulk.dialog}
      <DestructiveActionDialog
        open={deleting !== null}
        title="Delete recording"
        facts={
          deleting
            ? [
                { label: 'Recording', value: localDateTime(deleting.startedUtc) },
                { label: 'Employee', value: name },
                { label: 'Length', value: lengthText(deleting.durationSeconds) },
                { label: 'Storage freed', value: byteSizeText(deleting.sizeBytes) },
              ]
            : []
        }
        description="The recording and its video file are permanently deleted. This cannot be undone, and the deletion is recorded in the audit log."
        confirmLabel="Delete recording"
        onConfirm={async () => {
          if (!deleting) return;
          await deleteRecording(deleting.id);
          setNotice({
            tone: 'success',
            text: `Recording deleted · ${byteSizeText(deleting.sizeBytes)} freed.`,
          });
          afterDeletion([deleting.id]);
        }}
        onClose={() => setDeleting(null)}
      />
      <RecordingPlayer recording={playing} url={videoUrl} onClose={closePlayer} />
    </section>
  );
}
