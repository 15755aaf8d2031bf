// Records the frame's hooks hand out that belong to no shared domain module: what the attention
// polls report. The owning areas' calls return these shapes.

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

/** Security posture: how many of the controls are enforced. */
export interface SecurityPosture {
  enforcedCount: number;
  totalCount: number;
}
