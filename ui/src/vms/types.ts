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
