// The audit export's CSV text: one header line, then one line per event, CRLF line ends (RFC 4180).

import type { AuditEvent } from './store.ts';

export interface ExportNames {
  actorName(id: string): string | undefined;
  vmName(id: string): string | undefined;
}

export const AUDIT_CSV_HEADER = [
  'Id',
  'Timestamp (UTC)',
  'Event Type',
  'Actor Id',
  'Actor Name',
  'VM Id',
  'VM Name',
  'Source IP',
  'Result',
  'Metadata',
];

/**
 * Quotes a cell when it needs it, and defuses text that a spreadsheet would run as a formula
 * (cells starting with = + - @ or a tab/CR), since names and metadata come from outside.
 */
export function csvCell(value: string | null | undefined): string {
  let text = value ?? '';
  if (/^[=+\-@\t\r]/.test(text)) text = `'${text}`;
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

export function auditCsvLine(event: AuditEvent, names: ExportNames): string {
  const cells = [
    event.id,
    event.utcTimestamp,
    event.eventType,
    event.actorId,
    event.actorId ? names.actorName(event.actorId) : '',
    event.vmId,
    event.vmId ? names.vmName(event.vmId) : '',
    event.sourceAddress,
    event.result,
    Object.keys(event.metadata).length ? JSON.stringify(event.metadata) : '',
  ];
  return cells.map(csvCell).join(',');
}

export function auditCsv(
  events: Iterable<AuditEvent>,
  names: ExportNames,
): { text: string; rowCount: number } {
  const lines = [AUDIT_CSV_HEADER.map(csvCell).join(',')];
  let rowCount = 0;
  for (const event of events) {
    lines.push(auditCsvLine(event, names));
    rowCount += 1;
  }
  return { text: `${lines.join('\r\n')}\r\n`, rowCount };
}
