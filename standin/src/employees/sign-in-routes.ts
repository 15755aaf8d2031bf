import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { decoyHash, hashPassword, verifyPassword } from '../auth/passwords.ts';
import { accountKey, tooManyAttempts } from '../auth/routes.ts';
import { bearerToken, digest } from '../auth/tokens.ts';
import { mailResetLink } from './reset-mail.ts';
import { ServiceError, badRequest, conflict, forbidden } from '../http/errors.ts';
import {
  bodyObject,
  checkNewPassword,
  checkStoredText,
  normaliseEmail,
  optionalString,
  requiredString,
} from '../http/validate.ts';
import { findVmByCode } from '../workstations/store.ts';
import { PUBLIC, access } from '../access/need.ts';
import { recordAudit } from '../audit/store.ts';
import {
  employeeProfile,
  endEmployeeSession,
  findEmployeeByEmail,
  getEmployee,
  insertEmployee,
  openEmployeeSession,
  passwordResetUsable,
  revokeEmployeeSessions,
  setEmployeePassword,
  spendPasswordReset,
  type EmployeeStatus,
} from './store.ts';

export const RESET_SENT = 'If that address belongs to an employee account, a reset link is on its way.';
const INVALID_RESET = 'This reset link is invalid or has expired. Ask for a new one.';
// Password-reset mails and reset tokens are throttled apart from sign-in; tokens name no account, so all
// guesses from one address count together.
const RESET_SCOPE = 'reset';
const RESET_TOKEN = 'reset-token';

const STATUS_REFUSAL: Record<Exclude<EmployeeStatus, 'Active'>, [string, string]> = {
  PendingApproval: [
    'Your account is waiting for an administrator to approve it.',
    'account_pending_approval',
  ],
  Disabled: ['This account is disabled. Ask your administrator for help.', 'account_disabled'],
  Rejected: ['Your registration was not approved. Ask your administrator for help.', 'account_rejected'],
};

/** The portal's ways in and out: registration, sign-in, password reset by mail, sign-out. */
export async function employeeSignInRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;

  app.post('/api/employee/auth/register', access(PUBLIC), async (request, reply) => {
    const body = bodyObject(request.body);
    const email = normaliseEmail(requiredString(body, 'email', 'Email'));
    const password = requiredString(body, 'password', 'Password');
    const displayName = checkStoredText(
      requiredString(body, 'displayName', 'Full name').trim(),
      'displayName',
      'Full name',
    );
    const vmCode = requiredString(body, 'vmCode', 'Workstation code').trim();
    const jobTitle = checkStoredText(optionalString(body, 'jobTitle')?.trim() ?? '', 'jobTitle', 'Job title');
    if (displayName.length > 120) throw badRequest('The name must be at most 120 characters.');
    if (jobTitle.length > 120) throw badRequest('The job title must be at most 120 characters.');
    checkNewPassword(password);
    const vm = findVmByCode(db, vmCode);
    if (!vm)
      throw badRequest(
        'No workstation has that code. Check the code your administrator gave you.',
        'unknown_vm_code',
      );
    if (findEmployeeByEmail(db, email))
      throw conflict('An account with this email already exists.', 'duplicate_email');
    insertEmployee(db, {
      id: randomUUID(),
      email,
      displayName,
      passwordHash: await hashPassword(password, ctx.settings.passwordHashCost),
      status: 'PendingApproval',
      mustChangePassword: false,
      virtualMachineId: vm.id,
      jobTitle,
    });
    return reply.code(201).send({
      message: 'Your account has been created and is waiting for an administrator to approve it.',
    });
  });

  app.post('/api/employee/auth/login', access(PUBLIC), async (request) => {
    const body = bodyObject(request.body);
    const email = requiredString(body, 'email', 'Email');
    const password = requiredString(body, 'password', 'Password');
    const key = accountKey(email);
    if (ctx.throttle.blocked(request.ip, key)) throw tooManyAttempts();
    const employee = findEmployeeByEmail(db, key);
    const ok = employee
      ? await verifyPassword(password, employee.password_hash)
      : (await verifyPassword(password, await decoyHash(ctx.settings.passwordHashCost)), false);
    if (!employee || !ok) {
      ctx.throttle.fail(request.ip, key);
      throw new ServiceError(401, 'Invalid email or password.', 'invalid_credentials');
    }
    if (employee.status !== 'Active') {
      const [message, code] = STATUS_REFUSAL[employee.status];
      throw forbidden(message, code);
    }
    ctx.throttle.succeed(request.ip, key);
    const jti = randomUUID();
    openEmployeeSession(db, employee.id, jti, ctx.settings.employeeTokenTtlSeconds);
    return {
      accessToken: await ctx.tokens.employeeToken(employee, jti),
      expiresIn: ctx.settings.employeeTokenTtlSeconds,
      employee: employeeProfile(getEmployee(db, employee.id)!),
    };
  });

  // Always the same answer, so the call does not tell which addresses have accounts.
  app.post('/api/employee/auth/forgot-password', access(PUBLIC), async (request) => {
    const email = accountKey(requiredString(bodyObject(request.body), 'email', 'Email'));
    // Counted apart from sign-in failures: asking for mails must not lock the account holder out.
    if (ctx.throttle.blocked(request.ip, email, Date.now(), RESET_SCOPE)) throw tooManyAttempts();
    ctx.throttle.fail(request.ip, email, Date.now(), RESET_SCOPE);
    const employee = findEmployeeByEmail(db, email);
    if (employee && employee.status === 'Active') mailResetLink(ctx, employee);
    return { message: RESET_SENT };
  });

  app.post('/api/employee/auth/reset-password', access(PUBLIC), async (request, reply) => {
    const body = bodyObject(request.body);
    const token = requiredString(body, 'token', 'Reset token');
    const newPassword = requiredString(body, 'newPassword', 'New password');
    checkNewPassword(newPassword);
    // Guessed tokens are throttled, and an unknown one costs no password hashing.
    if (ctx.throttle.blocked(request.ip, RESET_TOKEN, Date.now(), RESET_SCOPE)) throw tooManyAttempts();
    if (!passwordResetUsable(db, digest(token))) {
      ctx.throttle.fail(request.ip, RESET_TOKEN, Date.now(), RESET_SCOPE);
      throw badRequest(INVALID_RESET, 'invalid_reset_token');
    }
    const hash = await hashPassword(newPassword, ctx.settings.passwordHashCost);
    const done = db.transaction(() => {
      const employeeId = spendPasswordReset(db, digest(token));
      if (!employeeId) return false;
      setEmployeePassword(db, employeeId, hash);
      revokeEmployeeSessions(db, employeeId);
      const account = getEmployee(db, employeeId)!;
      recordAudit(db, {
        eventType: 'PasswordChanged',
        vmId: account.virtual_machine_id,
        sourceAddress: request.ip,
        metadata: { employeeId: account.id, via: 'ResetLink' },
      });
      return true;
    })();
    if (!done) throw badRequest(INVALID_RESET, 'invalid_reset_token');
    return reply.code(204).send();
  });

  // Ends the session the token names; answers 204 whatever the token, since the portal ignores the outcome.
  app.post('/api/employee/logout', access(PUBLIC), async (request, reply) => {
    const token = bearerToken(request.headers.authorization);
    const claims = token ? await ctx.tokens.verifyEmployee(token) : null;
    if (claims) endEmployeeSession(db, claims.jti);
    return reply.code(204).send();
  });
}
