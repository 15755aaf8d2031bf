// Usage verdict of a CPU, memory or network percentage against two thresholds.
//   const cpu = usageVerdict(row.cpu, CPU_THRESHOLDS);           // Virtual Machines table, Metrics tab
//   const ram = usageVerdict(row.ram, MEMORY_THRESHOLDS);
//   const any = usageVerdict(row.ram, CARD_THRESHOLDS);          // workstation card, drawer header
import type { WorkstationColour } from './types';

export interface UsageThresholds {
  high: number;
  moderate: number;
}

export const CPU_THRESHOLDS: UsageThresholds = { high: 80, moderate: 60 };
export const MEMORY_THRESHOLDS: UsageThresholds = { high: 85, moderate: 70 };
/** The card and the drawer header judge CPU, memory and network alike. */
export const CARD_THRESHOLDS: UsageThresholds = { high: 80, moderate: 60 };

export type UsageVerdictText = 'High' | 'Moderate' | 'Normal' | 'Not reported';

export interface UsageVerdict {
  /** "n%" or "—". */
  text: string;
  /** Bar and figure colour; null when not measured. */
  colour: Extract<WorkstationColour, 'red' | 'amber' | 'blue'> | null;
  verdict: UsageVerdictText;
  measured: boolean;
  /** Bar fill, 0–100 (0 when not measured). */
  fill: number;
}

export function usageVerdict(value: number | null | undefined, thresholds: UsageThresholds): UsageVerdict {
  if (value === null || value === undefined || !Number.isFinite(value)) {
    return { text: '—', colour: null, verdict: 'Not reported', measured: false, fill: 0 };
  }
  const n = Math.round(value);
  const fill = Math.min(100, Math.max(0, n));
  if (n > thresholds.high) return { text: `${n}%`, colour: 'red', verdict: 'High', measured: true, fill };
  if (n > thresholds.moderate)
    return { text: `${n}%`, colour: 'amber', verdict: 'Moderate', measured: true, fill };
  return { text: `${n}%`, colour: 'blue', verdict: 'Normal', measured: true, fill };
}
