// Records of the activity reads, with the service's field names.

export interface ActivitySample {
  id: string;
  capturedUtc: string;
  applicationName: string;
  url?: string | null;
  windowTitle?: string | null;
  taskLabel?: string | null;
  category: string;
  durationSeconds: number;
  screenshotRef?: string | null;
}

export interface ActivityList {
  items: ActivitySample[];
  totalCount: number;
}

export interface ActivityQuery {
  vmId: string;
  category?: string;
  fromUtc?: string;
  toUtc?: string;
  page?: number;
  pageSize: number;
}

/** One fact of a security control; `ok` absent means the service states no verdict. */
export interface PostureFact {
  label: string;
  value: string;
  ok?: boolean | null;
}

export interface PostureControl {
  key: string;
  label: string;
  state: string;
  summary: string;
  facts: PostureFact[];
}

/** The security posture report, in the order the service gives its controls. */
export interface SecurityPostureReport {
  enforcedCount: number;
  totalCount: number;
  generatedUtc: string;
  controls: PostureControl[];
}

export interface SecurityViolation {
  id: string;
  virtualMachineId: string;
  type: string;
  severity?: string | null;
  source?: string | null;
  policyLabel?: string | null;
  employeeName?: string | null;
  windowsUser?: string | null;
  detail?: string | null;
  targetUrl?: string | null;
  targetApplication?: string | null;
  detectedUtc: string;
  screenshotRef?: string | null;
  requiresLockout: boolean;
  violationLockoutEnabled: boolean;
  lockoutInEffect: boolean;
  autoClearUtc: string | null;
  clearedUtc: string | null;
}
