// Retention periods: the presets, the period text and the editor's choice of period.
//   periodText(48) === '48 hours'   periodText(72) === '3 days'   periodText(30) === '30 hours'

import type { RetentionKind, RetentionPolicy } from './types';

export const MIN_HOURS = 1;
export const MAX_HOURS = 87_600;

export const PERIOD_PRESETS: readonly { hours: number; label: string }[] = [
  { hours: 24, label: '24 hours' },
  { hours: 48, label: '48 hours' },
  { hours: 144, label: '6 days' },
  { hours: 168, label: '7 days' },
  { hours: 336, label: '14 days' },
  { hours: 720, label: '30 days' },
  { hours: 1440, label: '60 days' },
  { hours: 2160, label: '90 days' },
];

export const CUSTOM = 'custom';

export function periodText(hours: number): string {
  if (hours <= 48 || hours % 24 !== 0) return hours === 1 ? '1 hour' : `${hours} hours`;
  const days = hours / 24;
  return days === 1 ? '1 day' : `${days} days`;
}

export const kindTitle = (kind: RetentionKind): string =>
  kind === 'recordings' ? 'Recordings' : 'Screenshots';

export interface PeriodChoice {
  /** A preset's hours as text, or CUSTOM. */
  choice: string;
  /** The custom amount as typed. */
  amount: string;
  unit: 'hours' | 'days';
}

export interface EditorDraft extends PeriodChoice {
  enabled: boolean;
}

export function initialDraft(policy: RetentionPolicy): EditorDraft {
  const preset = PERIOD_PRESETS.find((p) => p.hours === policy.hours);
  if (preset) return { enabled: policy.enabled, choice: String(preset.hours), amount: '', unit: 'hours' };
  const wholeDays = policy.hours % 24 === 0;
  return {
    enabled: policy.enabled,
    choice: CUSTOM,
    amount: String(wholeDays ? policy.hours / 24 : policy.hours),
    unit: wholeDays ? 'days' : 'hours',
  };
}

/** The hours the draft means; NaN when the custom amount is not a number. */
export function effectiveHours(draft: PeriodChoice): number {
  if (draft.choice !== CUSTOM) return Number(draft.choice);
  if (draft.amount.trim() === '') return Number.NaN;
  const amount = Number(draft.amount);
  return Math.round(amount * (draft.unit === 'days' ? 24 : 1));
}

export function isValidHours(hours: number): boolean {
  return Number.isFinite(hours) && hours >= MIN_HOURS && hours <= MAX_HOURS;
}

/** A default policy can always be saved explicitly. */
export function isChanged(draft: EditorDraft, policy: RetentionPolicy): boolean {
  return draft.enabled !== policy.enabled || effectiveHours(draft) !== policy.hours || policy.isDefault;
}
