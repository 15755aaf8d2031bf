// Pure pieces of the Analytics page: duration and share texts, periods, rule form checks, labels.
import type { RuleCategory, RuleField } from './types';

/** Minutes rounded; "{h}h {m}m" from an hour, "{m}m" below; "<1m" for a positive time under half a minute. */
export function durationText(seconds: number): string {
  const minutes = Math.round(Math.max(0, seconds) / 60);
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h > 0) return `${h}h ${m}m`;
  if (m > 0) return `${m}m`;
  return seconds > 0 ? '<1m' : '0m';
}

/** A part as a whole percentage of the total; 0 when there is no total. */
export function sharePercent(part: number, total: number): number {
  return total > 0 ? Math.round((part / total) * 100) : 0;
}

export type PeriodId = 'day' | 'week' | 'month';

export const PERIODS: readonly { id: PeriodId; label: string; hours: number }[] = [
  { id: 'day', label: 'Today', hours: 24 },
  { id: 'week', label: '7 days', hours: 168 },
  { id: 'month', label: '30 days', hours: 720 },
];

/** The window of a period, ending now: "Today" is the last 24 hours, not the calendar day. */
export function periodWindow(period: PeriodId, now: Date): { fromUtc: string; toUtc: string } {
  const hours = PERIODS.find((p) => p.id === period)?.hours ?? 168;
  return { fromUtc: new Date(now.getTime() - hours * 3_600_000).toISOString(), toUtc: now.toISOString() };
}

export const RULE_FIELDS: readonly { value: RuleField; label: string; placeholder: string }[] = [
  { value: 'Application', label: 'Application', placeholder: 'e.g. devenv, chrome' },
  { value: 'WindowTitle', label: 'Window title', placeholder: 'e.g. Pull request' },
  { value: 'Url', label: 'URL', placeholder: 'not yet reported by the agent' },
];

export const RULE_CATEGORIES: readonly RuleCategory[] = ['Productive', 'Neutral', 'Unproductive'];

export function fieldLabel(field: string): string {
  return RULE_FIELDS.find((f) => f.value === field)?.label ?? field;
}

export type CategoryTone = 'green' | 'blue' | 'red' | 'grey';

export function categoryTone(category: string): CategoryTone {
  if (category === 'Productive') return 'green';
  if (category === 'Neutral') return 'blue';
  if (category === 'Unproductive') return 'red';
  return 'grey';
}

export const MIN_PATTERN = 2;
export const PATTERN_TOO_SHORT = 'A pattern must be at least 2 characters.';
export const PRIORITY_NOT_WHOLE = 'The priority must be a whole number.';

/**
 * The priority typed, or null when it is not a whole number. Blank, text or a fraction is refused: read
 * as 0 it would quietly make the rule the most important one.
 */
export function parsePriority(text: string): number | null {
  const trimmed = text.trim();
  if (!/^-?\d+$/.test(trimmed)) return null;
  const n = Number(trimmed);
  return Number.isSafeInteger(n) ? n : null;
}

/** What stops the rule from being sent, or null. */
export function ruleFormProblem(pattern: string, priority: string): string | null {
  if (pattern.trim().length < MIN_PATTERN) return PATTERN_TOO_SHORT;
  if (parsePriority(priority) === null) return PRIORITY_NOT_WHOLE;
  return null;
}

/** "{employee} · {VM name}", or the VM name when there is no employee. */
export function machineOptionLabel(row: { employee: string; vm: string }): string {
  return row.employee.trim() ? `${row.employee} · ${row.vm}` : row.vm;
}
