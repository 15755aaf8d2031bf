// Record-to-row mapping.
//   const rows = records.map(toWorkstationRow);
import { workstationStatusOf } from './status';
import type { WorkstationRecord, WorkstationRow } from './types';

/**
 * Initials of a row: first character of the first and of the second word, split at single
 * blanks (so "Jane   Doe" gives "J": its second piece is empty); "?" when nothing remains.
 */
export function rowInitials(employeeName: string | null | undefined): string {
  const words = (employeeName ?? '').trim().split(' ');
  const first = Array.from(words[0] ?? '')[0] ?? '';
  const second = Array.from(words[1] ?? '')[0] ?? '';
  const text = (first + second).toUpperCase();
  return text === '' ? '?' : text;
}

/** A last-contact time in the viewer's local date and time, or "Never". */
export function lastSeenText(lastSeenUtc: string | null | undefined): string {
  if (!lastSeenUtc) return 'Never';
  const when = new Date(lastSeenUtc);
  // A value the service sent but nobody can read is no better than none.
  return Number.isNaN(when.getTime()) ? 'Never' : when.toLocaleString();
}

export function toWorkstationRow(record: WorkstationRecord): WorkstationRow {
  return {
    id: record.id,
    employee: record.employeeName,
    initials: rowInitials(record.employeeName),
    dept: record.department,
    email: '—',
    vm: record.name,
    vmId: record.vmCode,
    ip: record.tailscaleAddress,
    os: record.operatingSystem,
    agent: record.agentVersion,
    status: workstationStatusOf(record.status),
    captureState: record.captureState ?? null,
    captureDetail: record.captureDetail ?? null,
    cpu: record.cpuPercent ?? null,
    ram: record.memoryPercent ?? null,
    net: null,
    netLabel: '—',
    lastSeen: lastSeenText(record.lastSeenUtc),
    hb: '—',
    displays: record.displays ?? [],
    enrollmentState: record.enrollmentState,
    organizationId: record.organizationId ?? null,
  };
}
