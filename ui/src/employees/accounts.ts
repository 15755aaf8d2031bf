// What the accounts panel shows and offers, by account state and by the administrator's role. The
// manage actions follow the service's own rule: only Super Administrators manage portal logins.
import type { ToneColour } from '../kit/Badge';
import type { WorkstationRow } from '../workstations/types';
import type { EmployeeAccount } from './types';

export type AccountAction = 'approve' | 'reject' | 'generatePassword' | 'resetLink' | 'disable';

const STATUS: Record<string, { label: string; colour: ToneColour }> = {
  Active: { label: 'Active', colour: 'green' },
  PendingApproval: { label: 'Pending approval', colour: 'amber' },
  Disabled: { label: 'Disabled', colour: 'grey' },
  Rejected: { label: 'Rejected', colour: 'red' },
};

export function accountStatusLabel(status: string): string {
  return STATUS[status]?.label ?? status;
}

export function accountStatusColour(status: string): ToneColour {
  return STATUS[status]?.colour ?? 'grey';
}

/** Super Administrators and Administrators register workstations from this page. */
export function isManagerRole(role: string | null): boolean {
  return role === 'SuperAdministrator' || role === 'Administrator';
}

export function mayManageAccounts(role: string | null): boolean {
  return role === 'SuperAdministrator';
}

const ACTIONS: Record<string, readonly AccountAction[]> = {
  PendingApproval: ['approve', 'reject'],
  Active: ['generatePassword', 'resetLink', 'disable'],
};

/** The drawer's account actions for this state and role (none for roles that may not manage accounts). */
export function accountActions(status: string, role: string | null): readonly AccountAction[] {
  return mayManageAccounts(role) ? (ACTIONS[status] ?? []) : [];
}

export function machineLabel(
  account: Pick<EmployeeAccount, 'virtualMachineId'>,
  rows: readonly WorkstationRow[],
): string {
  return rows.find((r) => r.id === account.virtualMachineId)?.vm ?? 'Unknown machine';
}

/** Replaces the account with the same id. */
export function replaceAccount(list: readonly EmployeeAccount[], next: EmployeeAccount): EmployeeAccount[] {
  return list.map((a) => (a.id === next.id ? next : a));
}
