// Records that arrive over the monitor hub, and the toast the console makes of a break.

export type { BreakStateByWorkstation, BreakSummary, LiveStatus } from '../frame/frameTypes';

/** `VmStatusChanged`: a workstation's service status changed. */
export interface VmStatusChangedEvent {
  id: string;
  /** A service status ("Online", "Error", …); unknown values read as offline. */
  status?: string | null;
  lastSeenUtc?: string | null;
}

export type BreakEventKind = 'Started' | 'Overstay' | 'Ended';

/** `BreakChanged`: an employee's break started, ran over, or ended. */
export interface BreakChangedEvent {
  kind: BreakEventKind | string;
  virtualMachineId: string;
  who: string;
  startedUtc?: string | null;
  plannedDurationSeconds?: number | null;
  elapsedSeconds?: number | null;
}

export interface BreakToast {
  id: number;
  kind: 'Started' | 'Overstay';
  title: string;
  body: string;
}
