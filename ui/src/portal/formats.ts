// Text and number rules of the workspace's panels: durations, shares, trend, break texts, badges.

/** "2h 5m", "4m 10s", "35s"; negative counts as 0. */
export function durationText(seconds: number): string {
  const s = Math.max(0, Math.round(seconds));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  if (h > 0) return `${h}h ${m}m`;
  if (m > 0) return `${m}m ${s % 60}s`;
  return `${s}s`;
}

/** "01:05:09" */
export function timerText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  const two = (n: number): string => String(n).padStart(2, '0');
  return `${two(Math.floor(s / 3600))}:${two(Math.floor((s % 3600) / 60))}:${two(s % 60)}`;
}

/** Whole percent, 0 for a total of 0. */
export function sharePercent(part: number, total: number): number {
  return total > 0 ? Math.round((part / total) * 100) : 0;
}

/**
 * Change against the previous period, in whole percent, from the current total and the total over
 * twice the period; null when there was no previous time to compare with.
 */
export function trendPercent(current: number, doubled: number): number | null {
  const previous = Math.max(0, doubled - current);
  if (previous <= 0) return null;
  return Math.round(((current - previous) / previous) * 100);
}

/** "+12" for a rise, "-8" for a fall, null for none. */
export function trendText(trend: number | null): string | null {
  if (trend === null || trend === 0) return null;
  return trend > 0 ? `+${trend}` : String(trend);
}

export interface BreakProgress {
  elapsedSeconds: number;
  plannedSeconds: number;
  over: boolean;
  /** 0 to 1, full once over. */
  fraction: number;
  plannedMinutes: number;
}

export function breakProgress(startedUtc: string, plannedSeconds: number, nowMs: number): BreakProgress {
  const elapsedSeconds = Math.max(0, (nowMs - Date.parse(startedUtc)) / 1000);
  const over = elapsedSeconds > plannedSeconds;
  return {
    elapsedSeconds,
    plannedSeconds,
    over,
    fraction: plannedSeconds > 0 ? Math.min(1, elapsedSeconds / plannedSeconds) : 1,
    plannedMinutes: Math.round(plannedSeconds / 60),
  };
}

/** The line under the break timer. */
export function breakLine(p: BreakProgress): string {
  return `${p.over ? 'Over your planned ' : 'of '}${p.plannedMinutes} min · screen keeps recording`;
}

export const CATEGORIES = [
  { key: 'productiveSeconds', label: 'Productive', colour: '#22B07D' },
  { key: 'neutralSeconds', label: 'Neutral', colour: '#5B6CFF' },
  { key: 'unproductiveSeconds', label: 'Unproductive', colour: '#E5486B' },
  { key: 'unknownSeconds', label: 'Uncategorised', colour: '#5E5B86' },
] as const;

const BADGE_PAIRS: readonly [string, string][] = [
  ['#FF9A62', '#F2603C'],
  ['#5C9BFF', '#3F6BFF'],
  ['#8C7BFF', '#5B45F2'],
  ['#3FC6A0', '#1E9E70'],
  ['#F07AA8', '#D6457E'],
  ['#5ACBEA', '#2F9BD6'],
  ['#F5B94A', '#DB8A1C'],
  ['#A58BFF', '#7B4DFF'],
];

export function badgeColours(name: string): [string, string] {
  let hash = 0;
  for (let i = 0; i < name.length; i++) hash = (Math.imul(hash, 31) + name.charCodeAt(i)) >>> 0;
  return BADGE_PAIRS[hash % 8]!;
}

export function badgeLetter(name: string): string {
  const first = Array.from(name.trim())[0];
  return first ? first.toUpperCase() : '?';
}

/** First letter of the first and, with several words, of the last word. */
export function workspaceInitials(name: string): string {
  const words = name.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return '?';
  const first = Array.from(words[0]!)[0]!;
  const last = words.length > 1 ? Array.from(words[words.length - 1]!)[0]! : '';
  return (first + last).toUpperCase();
}
