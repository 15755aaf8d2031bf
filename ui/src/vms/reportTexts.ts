// Texts of the daily report panel: hours and minutes, shares of the day, the day to start on.

/** "1h 1m", "1h", "45m"; under a minute "0m"; negative counts as 0. */
export function hoursMinutesText(seconds: number): string {
  const whole = Math.max(0, Math.round(seconds));
  const h = Math.floor(whole / 3600);
  const m = Math.floor((whole % 3600) / 60);
  if (h > 0 && m > 0) return `${h}h ${m}m`;
  if (h > 0) return `${h}h`;
  return `${m}m`;
}

/** A part's share of the tracked time as a whole percentage; 0 when nothing was tracked. */
export function dayPercent(part: number, total: number): number {
  return total > 0 ? Math.round((part * 100) / total) : 0;
}

/**
 * Today's date where the viewer is ("YYYY-MM-DD"): in the evening west of Greenwich the UTC date is
 * already tomorrow, so the date comes from the local calendar, not from the ISO time.
 */
export function localDateText(now: Date = new Date()): string {
  const pad = (n: number): string => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** "2 breaks · 25m", "1 break · 10m". */
export function breaksText(count: number, seconds: number): string {
  return `${count} break${count === 1 ? '' : 's'} · ${hoursMinutesText(seconds)}`;
}
