// The estate health pill: one short verdict over every row's status, worst news first.

import type { LiveStatus } from '../realtime/types';

export type HealthTone = 'danger' | 'warning' | 'neutral' | 'ok';

export interface EstateHealth {
  label: string;
  tone: HealthTone;
  /** The number the verdict is about (the short form of the pill); null when it is about no count. */
  count: number | null;
}

const ATTENTION = new Set(['error', 'agentStopped', 'updateRequired']);
const CONNECTING = new Set(['connecting', 'reconnecting']);

export function estateHealth(rows: readonly { status: string }[], liveStatus: LiveStatus): EstateHealth {
  // Statuses that stopped updating say nothing about now, however green they look.
  if (liveStatus === 'down') return { label: 'Status not updating', tone: 'neutral', count: null };
  if (rows.length === 0) return { label: 'No VMs enrolled', tone: 'neutral', count: 0 };
  const count = (match: (status: string) => boolean): number => rows.filter((r) => match(r.status)).length;

  const attention = count((s) => ATTENTION.has(s));
  if (attention > 0) {
    return {
      label: `${attention} ${attention === 1 ? 'needs' : 'need'} attention`,
      tone: 'danger',
      count: attention,
    };
  }
  const offline = count((s) => s === 'offline');
  if (offline > 0) return { label: `${offline} offline`, tone: 'warning', count: offline };
  const connecting = count((s) => CONNECTING.has(s));
  if (connecting > 0) return { label: `${connecting} connecting`, tone: 'warning', count: connecting };
  const healthy = count((s) => s === 'connected');
  return { label: healthy === 1 ? '1 VM healthy' : `${healthy} VMs healthy`, tone: 'ok', count: healthy };
}
