// The bulk-deletion protocol that the recordings and screenshots lists share: preview, a typed
// confirmation for large deletions, the delete with the preview's as-of time and count, and what
// each outcome does next. Pure, so the rules are tested apart from the pages.
import { byteSizeText } from '../kit/formats';
import type { Notice } from '../kit/NoticeStrip';
import type { Fact } from '../kit/DestructiveActionDialog';
import type { DeletionJob, DeletionOutcome, DeletionPreview } from './types';

/** From this count on, the administrator types the count to confirm. */
export const TYPE_TO_CONFIRM_FROM = 25;
/** Above this count the dialog says the deletion runs in the background. */
export const BACKGROUND_NOTE_ABOVE = 200;

const grouped = (n: number): string => n.toLocaleString();
const plural = (n: number, one: string): string => `${one}${n === 1 ? '' : 's'}`;

export type MediaNoun = 'recording' | 'screenshot';

/** What the caller asks to delete, before the preview. */
export interface BulkRequest {
  title: string;
  /** The ids deleted, or "all" (the whole machine, a day or a range: the list goes back to its start). */
  ids: readonly string[] | 'all';
  /** The caller's own first fact (screenshots). */
  fact?: Fact;
}

/** What the preview means: nothing to do, or the dialog to confirm. */
export type PreviewStep = { kind: 'nothing'; notice: Notice } | { kind: 'confirm' };

export function previewStep(noun: MediaNoun, preview: DeletionPreview): PreviewStep {
  if (preview.count > 0) return { kind: 'confirm' };
  return {
    kind: 'nothing',
    notice: {
      tone: 'info',
      text:
        noun === 'recording' ? 'There is nothing to delete.' : 'There are no screenshots to delete there.',
    },
  };
}

export function previewFailureFallback(noun: MediaNoun): string {
  return noun === 'recording' ? 'Could not count the recordings.' : 'Could not count the screenshots.';
}

export interface DialogTexts {
  title: string;
  facts: Fact[];
  description: string;
  confirmLabel: string;
  /** The count to type, for large deletions. */
  confirmPhrase?: string;
}

export function bulkDialog(
  noun: MediaNoun,
  request: BulkRequest,
  preview: DeletionPreview,
  employee: string,
): DialogTexts {
  const n = preview.count;
  const size = `${preview.bytesEstimated ? '≈ ' : ''}${byteSizeText(preview.bytes)}`;
  const facts: Fact[] =
    noun === 'recording'
      ? [
          { label: 'Recordings', value: grouped(n) },
          { label: 'Employee', value: employee },
          { label: 'Storage freed', value: size },
        ]
      : [
          ...(request.fact ? [request.fact] : []),
          { label: 'Employee', value: employee },
          { label: 'Screenshots', value: grouped(n) },
          { label: 'Storage freed', value: size },
        ];
  const description =
    noun === 'recording'
      ? `All ${grouped(n)} recordings and their video files are permanently deleted. This cannot be undone. Recordings uploaded after you opened this dialog are not included.` +
        (n > BACKGROUND_NOTE_ABOVE
          ? ' This many are deleted in the background; you can keep working while it runs.'
          : '')
      : 'The screenshot images are permanently deleted. The activity records they belonged to (application, time, category) are kept. This cannot be undone. Screenshots uploaded after you opened this dialog are not included.' +
        (n > BACKGROUND_NOTE_ABOVE
          ? ' This many are deleted in the background with progress shown here.'
          : '');
  return {
    title: request.title,
    facts,
    description,
    confirmLabel: `Delete ${grouped(n)} ${plural(n, noun)}`,
    ...(n >= TYPE_TO_CONFIRM_FROM ? { confirmPhrase: String(n) } : {}),
  };
}

/** What the list does after the bulk delete answered. */
export type OutcomeStep =
  /** The dialog stays open with the message; the list reloads. */
  | { kind: 'changed'; message: string }
  /** The job banner takes over; the dialog closes and the selection clears. */
  | { kind: 'queued'; jobId: string }
  /** The notice, then the refresh after deletion. */
  | { kind: 'done'; notice: Notice };

export function outcomeStep(noun: MediaNoun, outcome: DeletionOutcome): OutcomeStep {
  if (outcome.outcome === 'SelectionChanged') {
    return {
      kind: 'changed',
      message: outcome.message || 'The selection changed. Review it and confirm again.',
    };
  }
  if (outcome.outcome === 'Queued' && outcome.jobId) return { kind: 'queued', jobId: outcome.jobId };
  if (outcome.outcome !== 'Deleted') {
    return { kind: 'done', notice: { tone: 'success', text: 'There was nothing left to delete.' } };
  }
  const n = outcome.count;
  const bytes = outcome.bytes ?? 0;
  const freed =
    noun === 'recording'
      ? ` · ${byteSizeText(bytes)} freed`
      : bytes !== 0
        ? ` · ${byteSizeText(bytes)} freed`
        : '';
  return {
    kind: 'done',
    notice: { tone: 'success', text: `Deleted ${grouped(n)} ${plural(n, noun)}${freed}.` },
  };
}

/** The notice when a background deletion ends. */
export function jobFinishNotice(noun: MediaNoun, job: DeletionJob): Notice {
  const n = grouped(job.processedItems);
  if (job.status === 'Completed') {
    return { tone: 'success', text: `Deleted ${n} ${noun}s · ${byteSizeText(job.bytesFreed)} freed.` };
  }
  const rest =
    noun === 'recording' ? 'Nothing else was changed; you can run it again.' : 'You can run it again.';
  return {
    tone: 'error',
    text: `The background deletion stopped after ${n} ${noun}s: ${job.error || 'unknown error'}. ${rest}`,
  };
}
