// Employee account records, with the service's field names.

export type EmployeeAccountStatus = 'Active' | 'PendingApproval' | 'Disabled' | 'Rejected';

export interface EmployeeAccount {
  id: string;
  displayName: string;
  email: string;
  status: EmployeeAccountStatus | string;
  mustChangePassword: boolean;
  virtualMachineId: string | null;
  lastLoginUtc: string | null;
  avatarUrl: string | null;
}

/** A temporary password handed over once, with the account it belongs to. */
export interface PasswordHandOver {
  employee: EmployeeAccount;
  temporaryPassword: string;
}

export interface NewEmployeeAccount {
  email: string;
  displayName: string;
  virtualMachineId: string;
  jobTitle?: string;
}
