// The one answer to "may this administrator make this call", from the route's declared need and what was
// read about the caller. Pure, so every rule can be tested as a table.
import type { AdminNeed } from './need.ts';
import { levelAllows } from './levels.ts';
import type { AdminCaller } from './caller.ts';

export interface Denial {
  status: 403;
  message: string;
  code: string;
}

export const PASSWORD_CHANGE_REQUIRED = 'You must change your password before you can continue.';
export const MFA_ENROLLMENT_REQUIRED =
  'Your organisation requires two-factor authentication. Set it up before you continue.';
export const NO_ACCESS = 'You do not have access to this.';
export const READ_ONLY = 'Your access to this section is read-only.';
export const ORGANISATION_WIDE =
  'This setting reaches machines outside your organisation; only an administrator of no organisation can change it.';

// Refusals of a missing data permission, in the words the pages show.
const CAPABILITY_TEXT: Record<string, string> = {
  DeleteRecordings: 'Deleting recordings requires the Delete recordings permission.',
  DeleteScreenshots: 'Deleting screenshots requires the Delete screenshots permission.',
  ManageDataRetention: 'Changing retention requires the Manage data retention permission.',
};

const deny = (message: string, code: string): Denial => ({ status: 403, message, code });

/** Whether a caller has to finish a password change or a second-factor set-up before anything else. */
export function pendingDenial(caller: AdminCaller): Denial | null {
  if (caller.mustChangePassword) return deny(PASSWORD_CHANGE_REQUIRED, 'password_change_required');
  if (caller.mfaEnrollmentPending) return deny(MFA_ENROLLMENT_REQUIRED, 'mfa_enrollment_required');
  return null;
}

export function decideAdmin(need: AdminNeed, caller: AdminCaller): Denial | null {
  if (!need.pending) {
    const pending = pendingDenial(caller);
    if (pending) return pending;
  }
  if (need.roles && !need.roles.includes(caller.admin.role)) return deny(NO_ACCESS, 'forbidden');
  if (need.tab) {
    const level = caller.tabs.get(need.tab) ?? 'None';
    if (!levelAllows(level, need.write))
      return level === 'ReadOnly' ? deny(READ_ONLY, 'read_only') : deny(NO_ACCESS, 'forbidden');
  }
  if (need.capability && !caller.capabilities.has(need.capability))
    return deny(
      CAPABILITY_TEXT[need.capability] ?? `You need the ${need.capability} permission for this.`,
      'forbidden',
    );
  if (need.orgWide && !(caller.admin.role === 'SuperAdministrator' || caller.admin.organization_id === null))
    return deny(ORGANISATION_WIDE, 'organization_scope');
  return null;
}
