// Registering and deleting machines: the checks, the conflicts and the audit entries.
import { randomBytes, randomUUID } from 'node:crypto';
import type { Db } from '../db/database.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { recordAudit } from '../audit/store.ts';
import { dropMachineGrants } from '../admin/store.ts';
import { employeeOnMachine } from '../employees/store.ts';
import {
  DEPARTMENTS,
  addressTaken,
  deleteVmRow,
  getVm,
  insertVm,
  vmCodeTaken,
  vmNameTaken,
  workstationRecord,
} from './store.ts';
import type { WorkstationRecord } from './store.ts';

export interface Actor {
  id: string;
  organizationId: string | null;
  sourceAddress: string | null;
}

const MAX_TEXT = 120;

function text(body: Record<string, unknown>, name: string, label: string): string {
  const value = body[name];
  if (typeof value !== 'string' || value.trim() === '') throw badRequest(`${label} is required.`);
  const trimmed = value.trim();
  if (trimmed.length > MAX_TEXT) throw badRequest(`${label} must be at most ${MAX_TEXT} characters.`);
  return trimmed;
}

/**
 * The canonical dotted form of an address in 100.64.0.0/10, or null. Parts convert as the console's
 * check does (an empty part is 0, blanks are ignored), so what the console accepts is accepted here.
 */
export function canonicalTailscaleAddress(raw: string): string | null {
  const parts = raw.trim().split('.');
  if (parts.length !== 4 || raw.trim() === '') return null;
  const numbers = parts.map((p) => (/^\s*\d*\s*$/.test(p) ? Number(p) : NaN));
  const [a, b] = numbers;
  if (!numbers.every((n) => Number.isInteger(n) && n >= 0 && n <= 255)) return null;
  if (a !== 100 || b === undefined || b < 64 || b > 127) return null;
  return numbers.join('.');
}

export interface RegistrationInput {
  name: string;
  employeeName: string;
  department: string;
  operatingSystem: string;
  tailscaleAddress: string;
  agentVersion: string;
}

export function registrationInput(body: Record<string, unknown>): RegistrationInput {
  const name = text(body, 'name', 'VM name');
  const employeeName = text(body, 'employeeName', 'Employee name');
  const department = text(body, 'department', 'Department');
  if (!(DEPARTMENTS as readonly string[]).includes(department)) {
    throw badRequest(`Department must be one of: ${DEPARTMENTS.join(', ')}.`);
  }
  const operatingSystem = text(body, 'operatingSystem', 'Operating system');
  const rawAddress = text(body, 'tailscaleAddress', 'Tailscale IP');
  const tailscaleAddress = canonicalTailscaleAddress(rawAddress);
  if (!tailscaleAddress) {
    throw badRequest('Tailscale IP must lie in 100.64.0.0 – 100.127.255.255.', 'invalid_tailscale_address');
  }
  const agentVersion = text(body, 'agentVersion', 'Agent version');
  if (body.displays !== undefined && !Array.isArray(body.displays))
    throw badRequest('displays must be a list.');
  return { name, employeeName, department, operatingSystem, tailscaleAddress, agentVersion };
}

function newVmCode(db: Db): string {
  for (;;) {
    const code = `VM-${randomBytes(3).toString('hex').toUpperCase()}`;
    if (!vmCodeTaken(db, code)) return code;
  }
}

export function registerVm(db: Db, input: RegistrationInput, actor: Actor): WorkstationRecord {
  return db.transaction(() => {
    if (vmNameTaken(db, input.name)) {
      throw conflict(`A VM named "${input.name}" is already registered.`, 'duplicate_vm_name');
    }
    if (addressTaken(db, input.tailscaleAddress)) {
      throw conflict(
        `The Tailscale IP ${input.tailscaleAddress} is already used by another VM.`,
        'duplicate_tailscale_address',
      );
    }
    const id = randomUUID();
    insertVm(db, {
      id,
      vm_code: newVmCode(db),
      name: input.name,
      employee_name: input.employeeName,
      department: input.department,
      tailscale_address: input.tailscaleAddress,
      operating_system: input.operatingSystem,
      agent_version: input.agentVersion,
      status: 'Connecting',
      capture_state: null,
      capture_detail: null,
      cpu_percent: null,
      memory_percent: null,
      last_seen_utc: null,
      displays: '[]',
      source_resolution: null,
      enrollment_state: 'Pending',
      organization_id: actor.organizationId,
      created_utc: new Date().toISOString(),
    });
    const row = getVm(db, id)!;
    recordAudit(db, {
      eventType: 'ConfigurationChanged',
      actorId: actor.id,
      vmId: id,
      sourceAddress: actor.sourceAddress,
      metadata: {
        action: 'VmRegistered',
        vmName: row.name,
        vmCode: row.vm_code,
        employeeName: row.employee_name,
      },
    });
    return workstationRecord(row);
  })();
}

/**
 * Removes the machine; the tables of its monitoring data refer to it with ON DELETE CASCADE.
 * The audit trail keeps its rows (they hold the id as plain text).
 */
export function deleteVm(db: Db, id: string, actor: Actor): void {
  db.transaction(() => {
    const row = getVm(db, id);
    if (!row) throw notFound('The machine does not exist.');
    if (employeeOnMachine(db, id)) {
      throw conflict(
        'An employee account is attached to this machine. Delete it first, from Employees.',
        'employee_attached',
      );
    }
    deleteVmRow(db, id);
    dropMachineGrants(db, id);
    recordAudit(db, {
      eventType: 'ConfigurationChanged',
      actorId: actor.id,
      vmId: id,
      sourceAddress: actor.sourceAddress,
      metadata: {
        action: 'VmDeleted',
        vmName: row.name,
        vmCode: row.vm_code,
        employeeName: row.employee_name,
      },
    });
  })();
}
