// One bulk deletion at a time for a media list: preview → typed confirmation → delete with the
// preview's as-of time and count, with the job banner for queued deletions. The recordings and the
// screenshots lists both run it; the rules are in bulkDeletion.ts.
//
//   const bulk = useBulkDeletion({ noun: 'recording', employee, onNotice, onReload, onDeleted, onQueued });
//   bulk.start({ title, ids: 'all' }, { vmId, scope });
//   {bulk.banner} … {bulk.dialog}
import { useEffect, useRef, useState } from 'react';
import type { ReactElement } from 'react';
import { DestructiveActionDialog } from '../kit/DestructiveActionDialog';
import type { Notice } from '../kit/NoticeStrip';
import { failureText } from '../kit/failure';
import { useRequestGuard } from '../kit/useRequestGuard';
import { bulkDelete, previewDeletion } from './api';
import {
  bulkDialog,
  jobFinishNotice,
  outcomeStep,
  previewFailureFallback,
  previewStep,
  type BulkRequest,
  type MediaNoun,
} from './bulkDeletion';
import { JobBanner } from './JobBanner';
import type { DeletionPreview, DeletionSelection } from './types';

export interface BulkDeletionOptions {
  noun: MediaNoun;
  employee: string;
  onNotice: (notice: Notice | null) => void;
  /** Reload the list as it is (nothing to delete, or the selection changed). */
  onReload: () => void;
  /** After a deletion finished here or in the background. */
  onDeleted: (ids: readonly string[] | 'all') => void;
  /** The deletion went to the background: the selection clears. */
  onQueued: () => void;
}

export interface BulkDeletion {
  start: (request: BulkRequest, selection: DeletionSelection) => Promise<void>;
  busy: boolean;
  banner: ReactElement | null;
  dialog: ReactElement | null;
}

interface Pending {
  request: BulkRequest;
  selection: DeletionSelection;
  preview: DeletionPreview;
}

export function useBulkDeletion({
  noun,
  employee,
  onNotice,
  onReload,
  onDeleted,
  onQueued,
}: BulkDeletionOptions): BulkDeletion {
  const kindPath = noun === 'recording' ? 'recordings' : 'screenshots';
  const [pending, setPending] = useState<Pending | null>(null);
  const [jobId, setJobId] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const guard = useRequestGuard();
  const latest = useRef({ onNotice, onReload, onDeleted, onQueued });
  useEffect(() => {
    latest.current = { onNotice, onReload, onDeleted, onQueued };
  });

  async function start(request: BulkRequest, selection: DeletionSelection): Promise<void> {
    latest.current.onNotice(null);
    const ticket = guard.begin();
    setBusy(true);
    try {
      const preview = await previewDeletion(kindPath, selection);
      if (!ticket.isCurrent()) return;
      const step = previewStep(noun, preview);
      if (step.kind === 'nothing') {
        latest.current.onNotice(step.notice);
        latest.current.onReload();
      } else {
        setPending({ request, selection, preview });
      }
    } catch (error) {
      if (ticket.isCurrent())
        latest.current.onNotice({ tone: 'error', text: failureText(error, previewFailureFallback(noun)) });
    } finally {
      if (ticket.isCurrent()) setBusy(false);
    }
  }

  async function confirm(p: Pending): Promise<void> {
    const outcome = await bulkDelete(kindPath, {
      ...p.selection,
      asOfUtc: p.preview.asOfUtc,
      expectedCount: p.preview.count,
    });
    const step = outcomeStep(noun, outcome);
    if (step.kind === 'changed') {
      latest.current.onReload();
      // Stays in the dialog: the administrator closes it and asks for a fresh count.
      throw new Error(step.message);
    }
    setPending(null);
    if (step.kind === 'queued') {
      setJobId(step.jobId);
      latest.current.onQueued();
      return;
    }
    latest.current.onNotice(step.notice);
    latest.current.onDeleted(p.request.ids);
  }

  const texts = pending ? bulkDialog(noun, pending.request, pending.preview, employee) : null;
  const dialog =
    pending && texts ? (
      <DestructiveActionDialog
        open
        title={texts.title}
        facts={texts.facts}
        description={texts.description}
        confirmLabel={texts.confirmLabel}
        confirmPhrase={texts.confirmPhrase}
        onConfirm={() => confirm(pending)}
        onClose={() => setPending(null)}
      />
    ) : null;

  const banner = jobId ? (
    <JobBanner
      key={jobId}
      jobId={jobId}
      onFinished={(job) => {
        setJobId(null);
        latest.current.onNotice(jobFinishNotice(noun, job));
        latest.current.onDeleted('all');
      }}
      onRefresh={() => {
        setJobId(null);
        latest.current.onDeleted('all');
      }}
    />
  ) : null;

  return { start, busy, banner, dialog };
}
