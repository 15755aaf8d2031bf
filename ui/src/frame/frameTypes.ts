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

/**
 * The UI form of a workstation record, as every page receives it.
 * Stand-in declaration until workstations/ lands its row record; this then re-exports that one.
 */
export interface WorkstationRow {
  id: string;
  employee: string;
  initials: string;
  dept: string;
  email: string;
  vm: string;
  vmId: string;
  ip: string;
  os: string;
  agent: string;
  status: WorkstationStatus;
  captureState: string | null;
  captureDetail: string | null;
  cpu: number | null;
  ram: number | null;
  net: number | null;
  netLabel: string;
  lastSeen: string;
  hb: string;
  displays: readonly unknown[];
  enrollmentState: string;
}

export type WorkstationStatus =
  'connected' | 'connecting' | 'reconnecting' | 'agentStopped' | 'updateRequired' | 'error' | 'offline';
