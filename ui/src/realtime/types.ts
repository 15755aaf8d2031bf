// Records that arrive over the monitor hub, and the toast the console makes of a break.

/** Whether the monitor hub's pushes are arriving. */
export type LiveStatus = 'connecting' | 'live' | 'reconnecting' | 'down';

/** One workstation's breaks today, as the service sums them up. */
export interface BreakSummary {
  virtualMachineId: string;
  totalBreakSeconds: number;
  breakCount: number;
  onBreak: boolean;
  activeBreakStartedUtc: string | null;
  activeBreakPlannedSeconds: number;
  activeBreakIsOverstay: boolean;
}

/** Break state by workstation id. */
export type BreakStateByWorkstation = Readonly<Record<string, BreakSummary>>;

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
