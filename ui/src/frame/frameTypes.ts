// Types of the frame's shared data that come from other subsystems' live feeds; the hub's records
// belong to realtime/ and the row to workstations/, re-exported so frame users have one place.

export type { BreakStateByWorkstation, BreakSummary, LiveStatus } from '../realtime/types';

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
