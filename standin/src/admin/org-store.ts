// Organisations (tenants): their records with counts, and the machines' side of the assignment.
import type { Db } from '../db/database.ts';

export interface Organization {
  id: string;
  name: string;
  requireMfa: boolean;
  administratorCount: number;
  virtualMachineCount: number;
}

interface OrgRow {
  id: string;
  name: string;
  require_mfa: number;
  admins: number;
  vms: number;
}

const WITH_COUNTS = `SELECT o.id, o.name, o.require_mfa,
    (SELECT COUNT(*) FROM administrators a WHERE a.organization_id = o.id) AS admins,
    (SELECT COUNT(*) FROM vms v WHERE v.organization_id = o.id) AS vms
  FROM organizations o`;

function organization(r: OrgRow): Organization {
  return {
    id: r.id,
    name: r.name,
    requireMfa: r.require_mfa === 1,
    administratorCount: r.admins,
    virtualMachineCount: r.vms,
  };
}

export function listOrganizations(db: Db): Organization[] {
  return (db.prepare(`${WITH_COUNTS} ORDER BY o.name COLLATE NOCASE, o.id`).all() as OrgRow[]).map(
    organization,
  );
}

export function getOrganization(db: Db, id: string): Organization | undefined {
  const r = db.prepare(`${WITH_COUNTS} WHERE o.id = ?`).get(id) as OrgRow | undefined;
  return r ? organization(r) : undefined;
}

export function organizationNameTaken(db: Db, name: string, exceptId: string | null = null): boolean {
  return (
    db
      .prepare('SELECT 1 FROM organizations WHERE name = ? COLLATE NOCASE AND id IS NOT ?')
      .get(name, exceptId) !== undefined
  );
}

export function renameOrganization(db: Db, id: string, name: string): void {
  db.prepare('UPDATE organizations SET name = ? WHERE id = ?').run(name, id);
}

export function setRequireMfa(db: Db, id: string, requireMfa: boolean): void {
  db.prepare('UPDATE organizations SET require_mfa = ? WHERE id = ?').run(requireMfa ? 1 : 0, id);
}

/** Whether the administrator's organisation asks every one of its administrators for a second factor. */
export function organizationRequiresMfa(db: Db, organizationId: string | null): boolean {
  if (organizationId === null) return false;
  const r = db.prepare('SELECT require_mfa FROM organizations WHERE id = ?').get(organizationId) as
    { require_mfa: number } | undefined;
  return r?.require_mfa === 1;
}

export function setVmOrganization(db: Db, vmId: string, organizationId: string | null): void {
  db.prepare('UPDATE vms SET organization_id = ? WHERE id = ?').run(organizationId, vmId);
}
