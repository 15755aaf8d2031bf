import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentEmployee } from '../access/request.ts';
import { access, employeeSession } from '../access/need.ts';
import { hashPassword, verifyPassword } from '../auth/passwords.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest } from '../http/errors.ts';
import { bodyObject, checkNewPassword, requiredString } from '../http/validate.ts';
import { employeeProfile, getEmployee, revokeEmployeeSessions, setEmployeePassword } from './store.ts';

/** The signed-in employee's own account. */
export async function employeeAccountRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const { db } = ctx;
  const guard = access(employeeSession({ pending: true }));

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
    setEmployeePassword(db, employee.id, await hashPassword(next, ctx.settings.passwordHashCost));
    revokeEmployeeSessions(db, employee.id, request.employeeSessionId);
    recordAudit(db, {
      eventType: 'PasswordChanged',
      vmId: employee.virtual_machine_id,
      sourceAddress: request.ip,
      metadata: { employeeId: employee.id, via: 'EmployeePortal' },
    });
    return employeeProfile(getEmployee(db, employee.id)!);
  });
}
