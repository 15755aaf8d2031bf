// The workstation record as the service sends it, and the row every page of the console receives.
// A workstation is shown as a "VM" in every text; the service names it `virtualMachineId` elsewhere.

/** One screen of a machine, used by the stream window. */
export interface WorkstationDisplay {
  id: string;
  displayIndex: number;
  friendlyName: string;
  width: number;
  height: number;
}

/** The service's machine record (GET /api/vms), with the fields the console reads. */
export interface WorkstationRecord {
  id: string;
  name: string;
  vmCode: string;
  employeeName: string;
  department: string;
  tailscaleAddress: string;
  operatingSystem: string;
  agentVersion: string;
  /** The machine's organisation (tenant); null when it has none. */
  organizationId?: string | null;
  /** "Online", "Connecting", "Reconnecting", "AgentStopped", "UpdateRequired", "Error"; anything else is offline. */
  status?: string | null;
  /** "Starting", "PausedLocked", "CaptureFailed" or another value. */
  captureState?: string | null;
  captureDetail?: string | null;
  cpuPercent?: number | null;
  memoryPercent?: number | null;
  lastSeenUtc?: string | null;
  displays?: WorkstationDisplay[] | null;
  /** Capture resolution such as "1920x1080"; read by the stream window. */
  sourceResolution?: string | null;
  /** "Enrolled" means an agent is installed. */
  enrollmentState: string;
}

/** The console's seven workstation statuses; only `connected` allows live viewing. */
export type WorkstationStatus =
  'connected' | 'connecting' | 'reconnecting' | 'agentStopped' | 'updateRequired' | 'error' | 'offline';

/** The UI form of a workstation record. */
export interface WorkstationRow {
  id: string;
  employee: string;
  initials: string;
  dept: string;
  /** Always "—": the service sends no e-mail for a machine. */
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
  /** Always null: no network figure is reported. */
  net: number | null;
  /** Always "—". */
  netLabel: string;
  /** Local date and time of the last contact, or "Never". */
  lastSeen: string;
  /** Always "—" (shown as "Last Heartbeat"). */
  hb: string;
  displays: readonly WorkstationDisplay[];
  enrollmentState: string;
  /** The organisation the machine belongs to (the organisations dialog shows it); absent in test rows. */
  organizationId?: string | null;
}

/** Colour names of the presentation rules (mapped to theme tones by the kit's Badge). */
export type WorkstationColour = 'green' | 'amber' | 'grey' | 'blue' | 'red';

/** The body of a machine registration (POST /api/vms). */
export interface RegistrationRequest {
  name: string;
  employeeName: string;
  department: string;
  operatingSystem: string;
  tailscaleAddress: string;
  agentVersion: string;
  displays: never[];
}

/** An install request waiting for approval. */
export interface PendingInstall {
  virtualMachineId: string;
  employeeName: string;
  processName: string;
}

/** Who is watching a machine live (GET /api/vms/{id}/presence). */
export interface PresenceRecord {
  /** "LiveMonitoringActive" while at least one administrator views it live. */
  notificationState: string;
  activeViewerCount: number;
}
