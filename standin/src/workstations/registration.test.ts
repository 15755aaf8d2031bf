import { describe, expect, it } from 'vitest';
import { migrate, openDatabase } from '../db/database.ts';
import { adminMigrations } from '../admin/store.ts';
import { auditMigrations, latestAudit } from '../audit/store.ts';
import { employeeMigrations } from '../employees/store.ts';
import { workstationMigrations, getVm } from './store.ts';
import { ServiceError } from '../http/errors.ts';
import { canonicalTailscaleAddress, deleteVm, registerVm, registrationInput } from './registration.ts';

function database() {
  const db = openDatabase(null);
  migrate(db, [...adminMigrations, ...workstationMigrations, ...employeeMigrations, ...auditMigrations]);
  return db;
}

const actor = { id: 'admin-1', organizationId: null, sourceAddress: '127.0.0.1' };
const body = {
  name: 'ENG-WorkStation-07',
  employeeName: 'Jane Smith',
  department: 'Engineering',
  operatingSystem: 'Windows 11 Pro',
  tailscaleAddress: '100.64.1.',
  agentVersion: '2.4.1',
  displays: [],
};

function failure(fn: () => unknown): { status: number; code: string | null } {
  try {
    fn();
  } catch (e) {
    if (e instanceof ServiceError) return { status: e.status, code: e.code };
    throw e;
  }
  throw new Error('expected a refusal');
}

it.each([
  ['100.64.0.1', '100.64.0.1'],
  [' 100.127.255.255 ', '100.127.255.255'],
  ['100.64.1.', '100.64.1.0'],
  ['100. 64 .0.1', '100.64.0.1'],
  ['100.128.0.0', null],
  ['100.64.0', null],
  ['100.64.0.1.5', null],
  ['100.64.0x1.1', null],
  ['', null],
])('canonical address of %j is %j', (raw, expected) => {
  expect(canonicalTailscaleAddress(raw)).toBe(expected);
});

describe('registration', () => {
  it('stores a connecting machine with a fresh code and audits it', () => {
    const db = database();
    const record = registerVm(db, registrationInput(body), actor);
    expect(record).toMatchObject({
      name: 'ENG-WorkStation-07',
      employeeName: 'Jane Smith',
      tailscaleAddress: '100.64.1.0',
      status: 'Connecting',
      displays: [],
    });
    expect(record.vmCode).toMatch(/^VM-[0-9A-F]{6}$/);
    expect(latestAudit(db)[0]).toMatchObject({
      eventType: 'ConfigurationChanged',
      actorId: 'admin-1',
      vmId: record.id,
      metadata: { action: 'VmRegistered', vmName: 'ENG-WorkStation-07' },
    });
  });

  it.each([
    [{ name: '  ' }, 400],
    [{ employeeName: undefined }, 400],
    [{ department: 'Astrology' }, 400],
    [{ tailscaleAddress: '10.64.0.1' }, 400],
    [{ agentVersion: 7 }, 400],
    [{ displays: 'none' }, 400],
  ])('refuses %j with %i', (change, status) => {
    expect(failure(() => registrationInput({ ...body, ...change })).status).toBe(status);
  });

  it('refuses a second machine with the same name or address', () => {
    const db = database();
    registerVm(db, registrationInput(body), actor);
    const sameName = registrationInput({
      ...body,
      name: 'eng-workstation-07',
      tailscaleAddress: '100.64.9.9',
    });
    const sameAddress = registrationInput({ ...body, name: 'Other', tailscaleAddress: '100.64.1.0' });
    expect(failure(() => registerVm(db, sameName, actor))).toEqual({
      status: 409,
      code: 'duplicate_vm_name',
    });
    expect(failure(() => registerVm(db, sameAddress, actor))).toEqual({
      status: 409,
      code: 'duplicate_tailscale_address',
    });
  });
});

describe('deletion', () => {
  it('removes the machine and its grants, and keeps its audit rows', () => {
    const db = database();
    const { id } = registerVm(db, registrationInput(body), actor);
    db.prepare(
      `INSERT INTO administrators (id, email, display_name, role, status, password_hash, created_utc)
       VALUES ('admin-2', 'a2@corp.example', 'A2', 'Administrator', 'Active', 'x', '2026-01-01T00:00:00Z')`,
    ).run();
    db.prepare(
      `INSERT INTO admin_vm_permissions (id, admin_id, virtual_machine_id, created_utc)
       VALUES ('g1', 'admin-2', ?, '2026-01-01T00:00:00Z')`,
    ).run(id);
    deleteVm(db, id, actor);
    expect(getVm(db, id)).toBeUndefined();
    expect(db.prepare('SELECT COUNT(*) AS n FROM admin_vm_permissions').get()).toEqual({ n: 0 });
    expect(latestAudit(db).map((e) => [e.vmId, e.metadata.action])).toEqual([
      [id, 'VmDeleted'],
      [id, 'VmRegistered'],
    ]);
  });

  it('refuses an unknown machine and one with an employee account attached', () => {
    const db = database();
    const { id } = registerVm(db, registrationInput(body), actor);
    db.prepare(
      `INSERT INTO employee_accounts (id, email, display_name, password_hash, status, virtual_machine_id, created_utc)
       VALUES ('e1', 'jane@corp.example', 'Jane', 'x', 'Active', ?, '2026-01-01T00:00:00Z')`,
    ).run(id);
    expect(failure(() => deleteVm(db, id, actor))).toEqual({ status: 409, code: 'employee_attached' });
    expect(getVm(db, id)).toBeDefined();
    expect(failure(() => deleteVm(db, 'missing', actor)).status).toBe(404);
  });
});
