// Records of the workstation drawer's calls, with the service's field names.

export interface EnrollmentTokenResult {
  token: string;
  expiresUtc?: string | null;
}

export interface UninstallPasswordRecord {
  /** Null: no password is required to uninstall the agent. */
  uninstallPassword: string | null;
}

export interface DeviceCertificate {
  id: string;
  thumbprint: string;
  /** "Active" or another value. */
  status: string;
  issuedUtc: string;
  expiresUtc: string;
}

/** Shown once, kept only in the drawer's memory. */
export interface IssuedCertificate {
  pfxBase64: string;
  exportPassword: string;
}

/** An install the agent holds back until an administrator decides (Software tab). */
export interface InstallRequest {
  id: string;
  processName: string;
  publisher?: string | null;
  filePath?: string | null;
  employeeName?: string | null;
  windowsUser?: string | null;
  createdUtc: string;
  /** A snapshot of the screen taken at the request, read through the activity screenshot read. */
  screenshotRef?: string | null;
}

/** One application of a machine's inventory; `removedUtc` is null while it is installed. */
export interface InstalledApp {
  id: string;
  name: string;
  publisher?: string | null;
  version?: string | null;
  removedUtc: string | null;
  /** Found by the machine's first inventory. */
  fromBaseline: boolean;
  firstSeenUtc: string;
}

/** What was installed and removed on the machine on one day. */
export interface DailySoftwareReport {
  date: string;
  installed: { name: string; publisher?: string | null; version?: string | null }[];
  removed: { name: string; publisher?: string | null }[];
}

/** A machine's end-of-day report (Report tab). */
export interface DailyReport {
  /** "template" for the deterministic summary, otherwise the model that wrote the narrative. */
  model: string;
  narrative: string;
  totalSeconds: number;
  productiveSeconds: number;
  neutralSeconds: number;
  unproductiveSeconds: number;
  breakCount: number;
  breakSeconds: number;
  topApps: { name: string; seconds: number }[];
  topSites: { host: string; seconds: number }[];
  taskHighlights: string[];
  generatedUtc: string;
}
