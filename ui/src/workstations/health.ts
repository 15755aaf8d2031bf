// The estate health pill: one short verdict over every row's status, worst news first.

import type { LiveStatus } from '../realtime/types';
import { estateTally, statusCount, type TallyRow } from './tally';

export type HealthTone = 'danger' | 'warning' | 'neutral' | 'ok';

export interface EstateHealth {
  label: string;
  tone: HealthTone;
  /** The number the verdict is about (the short form of the pill); null when it is about no count. */
  count: number | null;
}

export function estateHealth(rows: readonly TallyRow[], liveStatus: LiveStatus): EstateHealth {
  // Statuses that stopped updating say nothing about now, however green they look.
  if (liveStatus === 'down') return { label: 'Status not updating', tone: 'neutral', count: null };
  if (rows.length === 0) return { label: 'No VMs enrolled', tone: 'neutral', count: 0 };
  const tally = estateTally(rows);
  const attention = statusCount(tally, 'error', 'agentStopped', 'updateRequired');
  if (attention > 0) {
    return {
      label: `${attention} ${attention === 1 ? 'needs' : 'need'} attention`,
      tone: 'danger',
      count: attention,
    };
  }
  const offline = statusCount(tally, 'offline');
  if (offline > 0) return { label: `${offline} offline`, tone: 'warning', count: offline };
  const connecting = statusCount(tally, 'connecting', 'reconnecting');
  if (connecting > 0) return { label: `${connecting} connecting`, tone: 'warning', count: connecting };
  const healthy = statusCount(tally, 'connected');
  return { label: healthy === 1 ? '1 VM healthy' : `${healthy} VMs healthy`, tone: 'ok', count: healthy };
}
