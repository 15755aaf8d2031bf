// Administrators manage the employees' portal logins: create one for a worker on a machine (with a
// temporary password shown once), approve or reject self-registrations, hand over a new temporary
// password, mail a reset link, disable (ending the employee's sessions at once) and delete.
import { randomInt, randomUUID } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { MANAGERS, SUPER_ONLY, access, reads, writes } from '../access/need.ts';
import { hashPassword } from '../auth/passwords.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import {
  bodyObject,
  checkStoredText,
  normaliseEmail,
  optionalString,
  requiredString,
} from '../http/validate.ts';
import { canViewVm, getVm } from '../workstations/store.ts';
import { mailResetLink } from './reset-mail.ts';
import { actionAllowed, type AccountAction } from './rules.ts';
import {
  allEmployees,
  deleteEmployee,
  employeeAccountRecord,
  findEmployeeByEmail,
  getEmployee,
  insertEmployee,
  liveAccountOnMachine,
  revokeEmployeeSessions,
  setEmployeeStatus,
  setEmployeeTemporaryPassword,
  type EmployeeRow,
} from './store.ts';

// No look-alike characters, so the password survives being read out or copied by hand.
const PASSWORD_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789';
const TEMPORARY_PASSWORD_LENGTH = 16;

export function temporaryPassword(): string {
  let out = '';
  for (let i = 0; i < TEMPORARY_PASSWORD_LENGTH; i += 1) {
    out += PASSWORD_ALPHABET[randomInt(PASSWORD_ALPHABET.length)];
  }
  return out;
}

const REFUSED_IN_STATE: Record<AccountAction, string> = {
  approve: 'Only a registration awaiting approval can be approved.',
  reject: 'Only a registration awaiting approval can be rejected.',
  disable: 'Only an active account can be disabled.',
  generatePassword: 'A temporary password can be issued only for an active account.',
  resetLink: 'A reset link can be sent only to an active account.',
};

export async function manageEmployeeRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;
  // Administrators read the accounts of the machines they see; portal logins are handed out and withdrawn
  // by Super Administrators only.
  const list = access(reads('Employees', { roles: MANAGERS }));
  const manage = access(writes('Employees', { roles: SUPER_ONLY }));
  const account = (id: string): EmployeeRow => {
    const row = getEmployee(db, id);
    if (!row) throw notFound('No such employee account.');
    return row;
  };
  const audit = (request: FastifyRequest, change: string, subject: EmployeeRow): void => {
    recordAudit(db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      vmId: subject.virtual_machine_id,
      sourceAddress: request.ip,
      metadata: { change, employeeId: subject.id, email: subject.email },
    });
  };
  const handOver = async (id: string): Promise<{ row: EmployeeRow; password: string }> => {
    const password = temporaryPassword();
    setEmployeeTemporaryPassword(db, id, await hashPassword(password, ctx.settings.passwordHashCost));
    return { row: getEmployee(db, id)!, password };
  };

  app.get('/api/employee-accounts', list, async (request) => {
    const admin = currentAdmin(request);
    return allEmployees(db)
      .filter(
        (e) =>
          admin.role === 'SuperAdministrator' ||
          (e.virtual_machine_id !== null && canViewVm(db, admin, e.virtual_machine_id)),
      )
      .map(employeeAccountRecord);
  });

  app.post('/api/employee-accounts', manage, async (request, reply) => {
    const body = bodyObject(request.body);
    const email = normaliseEmail(requiredString(body, 'email', 'Email'));
    const displayName = checkStoredText(
      requiredString(body, 'displayName', 'Full name').trim(),
      'displayName',
      'Full name',
    );
    const jobTitle = checkStoredText(optionalString(body, 'jobTitle')?.trim() ?? '', 'jobTitle', 'Job title');
    const vmId = requiredString(body, 'virtualMachineId', 'Machine');
    if (displayName === '' || displayName.length > 120)
      throw badRequest('Enter a name of at most 120 characters.');
    if (jobTitle.length > 120) throw badRequest('The job title must be at most 120 characters.');
    const vm = getVm(db, vmId);
    if (!vm) throw badRequest('Choose a machine from the list.', 'unknown_vm');
    if (findEmployeeByEmail(db, email))
      throw conflict('An account with this email already exists.', 'duplicate_email');
    const holder = liveAccountOnMachine(db, vm.id);
    if (holder)
      throw conflict(`${vm.name} already belongs to ${holder.display_name}'s account.`, 'machine_taken');
    const id = randomUUID();
    insertEmployee(db, {
      id,
      email,
      displayName,
      // Replaced at once by the temporary password below.
      passwordHash: 'unusable',
      status: 'Active',
      mustChangePassword: true,
      virtualMachineId: vm.id,
      jobTitle,
    });
    const { row, password } = await handOver(id);
    audit(request, 'EmployeeAccountCreated', row);
    return reply.code(201).send({ employee: employeeAccountRecord(row), temporaryPassword: password });
  });

  const stateAction = (
    path: string,
    action: AccountAction,
    apply: (request: FastifyRequest, row: EmployeeRow) => Promise<unknown> | unknown,
  ): void => {
    app.post<{ Params: { id: string } }>(`/api/employee-accounts/:id/${path}`, manage, async (request) => {
      const row = account(request.params.id);
      if (!actionAllowed(row.status, action)) throw conflict(REFUSED_IN_STATE[action], 'invalid_state');
      return apply(request, row);
    });
  };

  stateAction('approve', 'approve', (request, row) => {
    if (row.virtual_machine_id) {
      const holder = liveAccountOnMachine(db, row.virtual_machine_id, row.id);
      if (holder?.status === 'Active')
        throw conflict(`This machine already belongs to ${holder.display_name}'s account.`, 'machine_taken');
    }
    setEmployeeStatus(db, row.id, 'Active');
    audit(request, 'EmployeeAccountApproved', row);
    return employeeAccountRecord(getEmployee(db, row.id)!);
  });

  stateAction('reject', 'reject', (request, row) => {
    setEmployeeStatus(db, row.id, 'Rejected');
    audit(request, 'EmployeeRegistrationRejected', row);
    return employeeAccountRecord(getEmployee(db, row.id)!);
  });

  stateAction('disable', 'disable', (request, row) => {
    db.transaction(() => {
      setEmployeeStatus(db, row.id, 'Disabled');
      revokeEmployeeSessions(db, row.id);
    })();
    audit(request, 'EmployeeAccountDisabled', row);
    return employeeAccountRecord(getEmployee(db, row.id)!);
  });

  stateAction('generate-password', 'generatePassword', async (request, row) => {
    const handed = await handOver(row.id);
    // Whoever held the old password is signed out with it.
    revokeEmployeeSessions(db, row.id);
    audit(request, 'EmployeeTemporaryPasswordIssued', row);
    return { employee: employeeAccountRecord(handed.row), temporaryPassword: handed.password };
  });

  stateAction('reset-password', 'resetLink', (request, row) => {
    mailResetLink(ctx, row);
    audit(request, 'EmployeeResetLinkSent', row);
    return employeeAccountRecord(row);
  });

  app.delete<{ Params: { id: string } }>('/api/employee-accounts/:id', manage, async (request, reply) => {
    const row = account(request.params.id);
    deleteEmployee(db, row.id);
    audit(request, 'EmployeeAccountDeleted', row);
    return reply.code(204).send();
  });
}
