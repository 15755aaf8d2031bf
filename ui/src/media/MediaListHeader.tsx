// The header row of a media list: the select-all box, the caption, the retention badge (with its dialog),
// and at the right "Save & Clear", "Delete all for employee" and "Refresh".
//   <MediaListHeader kind="recordings" vmId={vmId} employee={name} caption={caption} canDelete={canDelete}
//     list={list} selectable={items.length > 0} retention={retention} onNotice={setNotice}
//     onDeleteAll={…} deleteBusy={bulk.busy} onRefresh={list.reload} />
import { useState } from 'react';
import type { ReactElement } from 'react';
import { RefreshCw, Trash2 } from 'lucide-react';
import { useCapabilityCheck } from '../frame/hooks';
import { SaveAndClearButton } from '../archive/SaveAndClearButton';
import { RetentionBadge } from '../retention/RetentionBadge';
import { RetentionDialog } from '../retention/RetentionDialog';
import type { RetentionOverviewState } from '../retention/useRetentionOverview';
import type { RetentionKind } from '../retention/types';
import { Button } from '../kit/Button';
import type { Notice } from '../kit/NoticeStrip';
import { useReadOnly } from '../kit/readOnly';
import { SelectionCheckbox } from '../kit/SelectionCheckbox';
import type { MediaList } from './useMediaList';
import styles from './Media.module.css';

export interface MediaListHeaderProps {
  kind: RetentionKind;
  vmId: string;
  /** The employee's name as the list shows it. */
  employee: string;
  caption: string;
  /** The administrator may delete this kind: the boxes and the deleting buttons. */
  canDelete: boolean;
  /** The list: its page selection, and a reload after "Save & Clear". */
  list: Pick<MediaList<unknown, unknown>, 'pageSelection' | 'selectPage' | 'reload'>;
  /** The page's rows are shown, so the select-all box is offered. */
  selectable: boolean;
  retention: RetentionOverviewState;
  onNotice: (notice: Notice) => void;
  /** "Delete all for employee"; null when there is nothing to delete. */
  onDeleteAll: (() => void) | null;
  deleteBusy: boolean;
  onRefresh: () => void;
}

export function MediaListHeader({
  kind,
  vmId,
  employee,
  caption,
  canDelete,
  list,
  selectable,
  retention,
  onNotice,
  onDeleteAll,
  deleteBusy,
  onRefresh,
}: MediaListHeaderProps): ReactElement {
  const { capabilities } = useCapabilityCheck();
  const readOnly = useReadOnly();
  const [retentionOpen, setRetentionOpen] = useState(false);
  return (
    <>
      <div className={styles.listHeader}>
        {canDelete && selectable && (
          <SelectionCheckbox
            label={`Select all ${kind} on this page`}
            checked={list.pageSelection}
            onCheckedChange={list.selectPage}
          />
        )}
        <span className={styles.caption}>{caption}</span>
        <RetentionBadge kind={kind} overview={retention.overview} onManage={() => setRetentionOpen(true)} />
        <span className={styles.spacer} />
        {canDelete && (
          <SaveAndClearButton vmId={vmId} employeeName={employee} onNotice={onNotice} onDone={list.reload} />
        )}
        {canDelete && onDeleteAll && (
          <Button
            size="sm"
            variant="dangerSubtle"
            icon={<Trash2 size={14} />}
            disabled={deleteBusy}
            onClick={onDeleteAll}
          >
            Delete all for employee
          </Button>
        )}
        <Button size="sm" icon={<RefreshCw size={14} />} onClick={onRefresh}>
          Refresh
        </Button>
      </div>
      <RetentionDialog
        open={retentionOpen}
        kind={kind}
        canManage={capabilities.has('ManageDataRetention') && !readOnly}
        onClose={() => {
          setRetentionOpen(false);
          void retention.reload();
        }}
      />
    </>
  );
}
