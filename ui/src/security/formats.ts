// Small text and colour rules of the Activity & Audit Logs page.

export type Tone = 'green' | 'blue' | 'red' | 'amber' | 'grey';

export function resultTone(result: string | null | undefined): Tone {
  switch ((result ?? '').toLowerCase()) {
    case 'success':
      return 'green';
    case 'denied':
    case 'failed':
      return 'red';
    case 'abandoned':
      return 'amber';
    default:
      return 'grey';
  }
}

export const ACTIVITY_CATEGORIES = ['Productive', 'Neutral', 'Unproductive', 'Unknown'] as const;
export type ActivityCategory = (typeof ACTIVITY_CATEGORIES)[number];

export function categoryTone(category: string): Tone {
  switch (category) {
    case 'Productive':
      return 'green';
    case 'Neutral':
      return 'blue';
    case 'Unproductive':
      return 'red';
    default:
      return 'grey';
  }
}

/** "1h 0m", "1m 0s", "42s": whole seconds, never below 0. */
export function durationText(seconds: number): string {
  const total = Math.max(0, Math.round(Number.isFinite(seconds) ? seconds : 0));
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  const s = total % 60;
  if (h > 0) return `${h}h ${m}m`;
  if (m > 0) return `${m}m ${s}s`;
  return `${s}s`;
}

/** The export's file name carries the UTC date of the moment it was requested. */
export function auditExportFileName(now: Date): string {
  return `kendrow-audit-logs-${now.toISOString().slice(0, 10)}.csv`;
}

/** Only http(s) addresses become links; anything else (file:, javascript:, junk) stays text. */
export function isWebLink(address: string): boolean {
  try {
    const { protocol } = new URL(address);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

/** A name from the map, or the first 8 characters of the id when it is unknown. */
export function nameOrShortId(names: ReadonlyMap<string, string>, id: string | null | undefined): string {
  if (!id) return '—';
  return names.get(id) ?? id.slice(0, 8);
}

export const AUDIT_PAGE_SIZE = 25;

export function pageCount(total: number, pageSize: number = AUDIT_PAGE_SIZE): number {
  return Math.max(1, Math.ceil(total / pageSize));
}

/**
 * Export right: the token's role decides until the own record arrives; then a Super
 * Administrator or a holder of canExportLogs may export. A failed read leaves the first answer.
 */
export function exportAllowed(
  tokenRole: string | null | undefined,
  own: { role?: string | null; canExportLogs?: boolean | null } | null | undefined,
): boolean {
  if (!own) return tokenRole === 'SuperAdministrator';
  return own.role === 'SuperAdministrator' || own.canExportLogs === true;
}
