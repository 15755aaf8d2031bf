import type { EmployeeStatus } from './store.ts';

export type AccountAction = 'approve' | 'reject' | 'disable' | 'generatePassword' | 'resetLink';

/** What may be done to an account in each state; delete is allowed in any state. */
export const ACTIONS_BY_STATUS: Record<EmployeeStatus, readonly AccountAction[]> = {
  PendingApproval: ['approve', 'reject'],
  Active: ['generatePassword', 'resetLink', 'disable'],
  Disabled: [],
  Rejected: [],
};

export function actionAllowed(status: EmployeeStatus, action: AccountAction): boolean {
  return ACTIONS_BY_STATUS[status].includes(action);
}
