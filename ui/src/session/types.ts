// Records of the session calls, with the service's field names.

export type Role = 'SuperAdministrator' | 'Administrator' | 'ReadOnlyMonitor';
export type AdministratorStatus = 'Active' | 'Disabled' | 'Locked';

export interface AdministratorRecord {
  id: string;
  displayName: string;
  email: string;
  role: Role;
  status: AdministratorStatus;
  organizationId: string | null;
  lastLoginUtc: string | null;
}

/** GET /api/administrators/me: the record plus the fields only its owner sees. */
export interface OwnAdministratorRecord extends AdministratorRecord {
  avatarUrl: string | null;
  createdUtc: string;
  canExportLogs: boolean;
}

/** Outcome of the one sign-in form. */
export type SignInResult = 'admin' | 'employee' | 'mfa-required';

export interface AdminSignInResponse {
  mfaRequired?: boolean;
  accessToken?: string;
  [key: string]: unknown;
}

export interface MfaStatus {
  enabled: boolean;
  recoveryCodesRemaining: number;
}

export interface SsoProvider {
  id: string;
  displayName: string;
}

export interface EmployeeProfile {
  displayName: string;
  email: string;
  jobTitle: string;
  phone?: string | null;
  avatarUrl: string | null;
  status: string;
  mustChangePassword: boolean;
  audioConsentGrantedUtc: string | null;
  remoteControlConsentGrantedUtc: string | null;
  microphoneConsentGrantedUtc: string | null;
  [key: string]: unknown;
}
