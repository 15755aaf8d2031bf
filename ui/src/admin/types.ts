// Records of the administration calls, with the service's field names.
import type { TabLevel, TabName } from '../frame/sections';

export type { AdministratorRecord } from '../session/types';

export interface TabPermissionRecord {
  tab: TabName | string;
  level: TabLevel | string;
}

export interface CapabilitySet {
  capabilities: string[];
}

export interface VmAccessPermission {
  id: string;
  virtualMachineId: string | null;
  department: string | null;
  canView: boolean;
  canExportLogs: boolean;
  validToUtc: string | null;
  revokedUtc: string | null;
}

export interface NewVmAccessPermission {
  virtualMachineId: string | null;
  department: string | null;
  canView: boolean;
  canExportLogs: boolean;
  validToUtc: null;
}

export interface NewAdministrator {
  email: string;
  displayName: string;
  /** 0 Super Administrator, 1 Administrator, 2 Read-Only Monitor. */
  role: number;
  temporaryPassword: string;
}

export interface Organization {
  id: string;
  name: string;
  requireMfa: boolean;
  administratorCount: number;
  virtualMachineCount: number;
}

export type SsoRole = 'ReadOnlyMonitor' | 'Administrator' | 'SuperAdministrator';

/** The form of a connection: every field but `id`; the secret is write-only. */
export interface SsoConnectionForm {
  organizationId: string;
  displayName: string;
  authority: string;
  clientId: string;
  clientSecret: string;
  allowedEmailDomains: string;
  jitProvisioningEnabled: boolean;
  defaultRole: SsoRole;
  enabled: boolean;
}

export interface SsoConnection extends Omit<SsoConnectionForm, 'clientSecret' | 'organizationId'> {
  id: string;
  organizationId: string | null;
}
