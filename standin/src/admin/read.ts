// What other parts of the service may read about an administrator: the row, the stored tab levels, the data
// permissions and whether their organisation demands a second factor. Callers outside this area use this
// file, never the store.
import type { Db } from '../db/database.ts';
import { CAPABILITIES, TABS, capabilities, getAdmin, tabPermissions } from './store.ts';
import type { AdminRow, Tab, TabLevel } from './store.ts';
import { organizationRequiresMfa } from './org-store.ts';

export type { AdminRow, Tab, TabLevel };
export type Capability = (typeof CAPABILITIES)[number];
export { TABS };

export interface AdministratorFacts {
  row: AdminRow;
  /** Stored levels, with the role's default for a tab nobody set. */
  tabs: ReadonlyMap<Tab, TabLevel>;
  capabilities: ReadonlySet<string>;
  /** The organisation requires a second factor and this administrator has none yet. */
  mfaEnrollmentPending: boolean;
}

export function administratorFacts(db: Db, id: string): AdministratorFacts | undefined {
  const row = getAdmin(db, id);
  if (!row) return undefined;
  return {
    row,
    tabs: new Map(tabPermissions(db, row).map((p) => [p.tab, p.level])),
    capabilities: new Set(capabilities(db, row)),
    mfaEnrollmentPending: mfaEnrollmentPending(db, row),
  };
}

export function administratorById(db: Db, id: string): AdminRow | undefined {
  return getAdmin(db, id);
}

export function mfaEnrollmentPending(db: Db, row: AdminRow): boolean {
  return row.totp_secret === null && organizationRequiresMfa(db, row.organization_id);
}
