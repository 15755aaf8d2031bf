import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentEmployee, requireEmployee } from '../auth/guard.ts';
import { decoyHash, hashPassword, verifyPassword } from '../auth/passwords.ts';
import { accountKey, tooManyAttempts } from '../auth/routes.ts';
import { bearerToken, digest, opaqueSecret } from '../auth/tokens.ts';
import { ServiceError, badRequest, conflict, forbidden } from '../http/errors.ts';
import {
  bodyObject,
  checkNewPassword,
  normaliseEmail,
  optionalString,
  requiredString,
} from '../http/validate.ts';
import { findVmByCode } from '../workstations/store.ts';
import { recordAudit } from '../audit/store.ts';
import {
  employeeProfile,
  findEmployeeByEmail,
  getEmployee,
  revokeEmployeeSessions,
  type EmployeeStatus,
} from './store.ts';

const RESET_LIFETIME_MS = 60 * 60_000;
export const RESET_SENT = 'If that address belongs to an employee account, a reset link is on its way.';

const STATUS_REFUSAL: Record<Exclude<EmployeeStatus, 'Active'>, [string, string]> = {
  PendingApproval: [
    'Your account is waiting for an administrator to approve it.',
    'account_pending_approval',
  ],
  Disabled: ['This account is disabled. Ask your administrator for help.', 'account_disabled'],
  Rejected: ['Your registration was not approved. Ask your administrator for help.', 'account_rejected'],
};

export async function employeeRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;

  app.post('/api/employee/auth/register', async (request, reply) => {
    const body = bodyObject(request.body);
    const email = normaliseEmail(requiredString(body, 'email', 'Email'));
    const password = requiredString(body, 'password', 'Password');
    const displayName = requiredString(body, 'displayName', 'Full name').trim();
    const vmCode = requiredString(body, 'vmCode', 'Workstation code').trim();
    const jobTitle = optionalString(body, 'jobTitle')?.trim() ?? '';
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
    const hash = await hashPassword(password, ctx.settings.passwordHashCost);
    db.prepare(
      `INSERT INTO employee_accounts (id, email, display_name, password_hash, status, virtual_machine_id, job_title, created_utc)
       VALUES (?, ?, ?, ?, 'PendingApproval', ?, ?, ?)`,
    ).run(randomUUID(), email, displayName, hash, vm.id, jobTitle, new Date().toISOString());
    return reply.code(201).send({
      message: 'Your account has been created and is waiting for an administrator to approve it.',
    });
  });

  app.post('/api/employee/auth/login', async (request) => {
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
    const now = new Date();
    db.prepare(
      'INSERT INTO employee_sessions (jti, employee_id, created_utc, expires_utc) VALUES (?, ?, ?, ?)',
    ).run(
      jti,
      employee.id,
      now.toISOString(),
      new Date(now.getTime() + ctx.settings.employeeTokenTtlSeconds * 1000).toISOString(),
    );
    db.prepare('UPDATE employee_accounts SET last_login_utc = ? WHERE id = ?').run(
      now.toISOString(),
      employee.id,
    );
    return {
      accessToken: await ctx.tokens.employeeToken(employee, jti),
      expiresIn: ctx.settings.employeeTokenTtlSeconds,
      employee: employeeProfile(getEmployee(db, employee.id)!),
    };
  });

  // Always the same answer, so the call does not tell which addresses have accounts.
  app.post('/api/employee/auth/forgot-password', async (request) => {
    const email = accountKey(requiredString(bodyObject(request.body), 'email', 'Email'));
    if (ctx.throttle.blocked(request.ip, `reset:${email}`)) throw tooManyAttempts();
    ctx.throttle.fail(request.ip, `reset:${email}`);
    const employee = findEmployeeByEmail(db, email);
    if (employee && employee.status === 'Active') {
      const token = opaqueSecret();
      const now = Date.now();
      db.prepare(
        'INSERT INTO employee_password_resets (token_hash, employee_id, created_utc, expires_utc) VALUES (?, ?, ?, ?)',
      ).run(
        digest(token),
        employee.id,
        new Date(now).toISOString(),
        new Date(now + RESET_LIFETIME_MS).toISOString(),
      );
      const link = `${ctx.settings.consoleOrigin}/employee?reset=${encodeURIComponent(token)}`;
      ctx.outbox.send(
        employee.email,
        'Reset your Orvalis password',
        `Hello ${employee.display_name},\n\nOpen this link within an hour to choose a new password:\n${link}\n\nIf you did not ask for this, ignore this message.`,
        link,
      );
    }
    return { message: RESET_SENT };
  });

  app.post('/api/employee/auth/reset-password', async (request, reply) => {
    const body = bodyObject(request.body);
    const token = requiredString(body, 'token', 'Reset token');
    const newPassword = requiredString(body, 'newPassword', 'New password');
    checkNewPassword(newPassword);
    const hash = await hashPassword(newPassword, ctx.settings.passwordHashCost);
    const done = db.transaction(() => {
      const row = db
        .prepare(
          'SELECT employee_id FROM employee_password_resets WHERE token_hash = ? AND used_utc IS NULL AND expires_utc > ?',
        )
        .get(digest(token), new Date().toISOString()) as { employee_id: string } | undefined;
      if (!row) return false;
      // Spend this link and any other open link of the account.
      db.prepare(
        'UPDATE employee_password_resets SET used_utc = ? WHERE employee_id = ? AND used_utc IS NULL',
      ).run(new Date().toISOString(), row.employee_id);
      db.prepare('UPDATE employee_accounts SET password_hash = ?, must_change_password = 0 WHERE id = ?').run(
        hash,
        row.employee_id,
      );
      revokeEmployeeSessions(db, row.employee_id);
      const account = getEmployee(db, row.employee_id)!;
      recordAudit(db, {
        eventType: 'PasswordChanged',
        vmId: account.virtual_machine_id,
        sourceAddress: request.ip,
        metadata: { employeeId: account.id, via: 'ResetLink' },
      });
      return true;
    })();
    if (!done)
      throw badRequest(
        'This reset link is invalid or has expired. Ask for a new one.',
        'invalid_reset_token',
      );
    return reply.code(204).send();
  });

  const guard = { preHandler: requireEmployee(ctx) };

  app.get('/api/employee/me', guard, async (request) => employeeProfile(currentEmployee(request)));

  app.post('/api/employee/change-password', guard, async (request) => {
    const employee = currentEmployee(request);
    const body = bodyObject(request.body);
    const current = requiredString(body, 'currentPassword', 'Current password');
    const next = requiredString(body, 'newPassword', 'New password');
    // 400, not 401: a 401 signs the employee out of the portal.
    if (!(await verifyPassword(current, employee.password_hash))) {
      throw badRequest('The current password is incorrect.', 'invalid_password');
    }
    checkNewPassword(next);
    if (next === current)
      throw badRequest('Choose a new password that differs from the current one.', 'weak_password');
    const hash = await hashPassword(next, ctx.settings.passwordHashCost);
    db.prepare('UPDATE employee_accounts SET password_hash = ?, must_change_password = 0 WHERE id = ?').run(
      hash,
      employee.id,
    );
    revokeEmployeeSessions(db, employee.id, request.employeeSessionId);
    recordAudit(db, {
      eventType: 'PasswordChanged',
      vmId: employee.virtual_machine_id,
      sourceAddress: request.ip,
      metadata: { employeeId: employee.id, via: 'EmployeePortal' },
    });
    return employeeProfile(getEmployee(db, employee.id)!);
  });

  // Ends the session the token names; answers 204 whatever the token, since the portal ignores the outcome.
  app.post('/api/employee/logout', async (request, reply) => {
    const token = bearerToken(request.headers.authorization);
    const claims = token ? await ctx.tokens.verifyEmployee(token) : null;
    if (claims) {
      db.prepare('UPDATE employee_sessions SET revoked_utc = ? WHERE jti = ? AND revoked_utc IS NULL').run(
        new Date().toISOString(),
        claims.jti,
      );
    }
    return reply.code(204).send();
  });
}
