// Types of the frame's shared data that come from other subsystems' live feeds.
// Kept here so the frame context compiles on its own; realtime/ may own the records later and
// this file then re-exports them.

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

/** A workstation whose employee is locked out by an open violation. */
export interface LockedWorkstation {
  virtualMachineId: string;
  employeeName: string;
}

/** A workstation in maintenance mode. */
export interface MaintenanceWorkstation {
  virtualMachineId: string;
  employeeName: string;
}

/** An install request waiting for approval. */
export interface PendingInstall {
  virtualMachineId: string;
  employeeName: string;
  processName: string;
}

/** Security posture: how many of the controls are enforced. */
export interface SecurityPosture {
  enforcedCount: number;
  totalCount: number;
}

// The row record belongs to workstations/; re-exported so frame users have one place to import from.
export type { WorkstationRow, WorkstationStatus } from '../workstations/types';
