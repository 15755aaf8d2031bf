// How Tolvane events, severities and incident types are shown.
import type { ToneColour } from '../kit/Badge';
import type { EventResult, Severity } from './types';

export const KIND_LABELS: readonly [string, string][] = [
  ['DnsQuery', 'Domain'],
  ['WebRequest', 'Web page'],
  ['FileTransfer', 'File transfer'],
  ['GitHub', 'GitHub'],
  ['Bypass', 'Bypass'],
  ['Tamper', 'Tamper'],
  ['Identity', 'Sign-in'],
  ['Application', 'Application'],
];

export function kindLabel(kind: string): string {
  return KIND_LABELS.find(([k]) => k === kind)?.[1] ?? kind;
}

export const SEVERITIES: readonly Severity[] = ['Informational', 'Low', 'Medium', 'High', 'Critical'];

export function severityColour(severity: string): ToneColour {
  if (severity === 'Medium') return 'amber';
  if (severity === 'High' || severity === 'Critical') return 'red';
  return 'grey';
}

export function resultColour(result: EventResult | string): ToneColour {
  if (result === 'Blocked') return 'red';
  if (result === 'Alerted') return 'amber';
  if (result === 'Allowed') return 'green';
  return 'grey';
}

export function resultLabel(result: string): string {
  return result === 'Alerted' ? 'Flagged' : result;
}

/** An incident type as shown: no leading "Dns", words split at case changes ("DLPUpload" → "DLP Upload"). */
export function incidentName(type: string): string {
  const bare = type.startsWith('Dns') ? type.slice(3) : type;
  return bare.replace(/([a-z])([A-Z])/g, '$1 $2').replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2');
}

/** The retention choices: the presets and the current value, once each, ascending. */
export function retentionOptions(presets: readonly number[], current: number): number[] {
  return [...new Set([...presets, current])].sort((a, b) => a - b);
}

/** "Who": the employee (or "—"), then the machine's name or the first 8 characters of its id. */
export function whoText(employee: string | null, vmId: string, machineName: string | undefined): string {
  return `${employee || '—'} — ${machineName ?? vmId.slice(0, 8)}`;
}
