// Settings that reach the machines of every organisation: an administrator bound to one organisation may
// not change them. Routes whose whole purpose is such a setting declare `orgWide`; handlers whose scope
// comes from the body (a rule for the organisation or for one machine) ask here.
import type { AdminRow } from '../admin/read.ts';
import { ServiceError } from '../http/errors.ts';
import { ORGANISATION_WIDE } from './decide.ts';

export function mayChangeOrgWide(admin: AdminRow): boolean {
  return admin.role === 'SuperAdministrator' || admin.organization_id === null;
}

export function requireOrgWide(admin: AdminRow): void {
  if (!mayChangeOrgWide(admin)) throw new ServiceError(403, ORGANISATION_WIDE, 'organization_scope');
}
