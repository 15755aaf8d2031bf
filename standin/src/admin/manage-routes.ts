// Super Administrators manage the administrator accounts: create with a temporary password, reset it,
// disable (ending every session at once) and reactivate. Nobody may lock the console out: an
// administrator cannot disable themself, and the last active Super Administrator stays.
import { randomUUID } from 'node:crypto';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import type { Role } from '../auth/tokens.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, writes } from '../access/need.ts';
import { hashPassword } from '../auth/passwords.ts';
import { checkAdministratorPassword } from '../auth/password-rules.ts';
import { endAdministratorSessions } from '../auth/sessions.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, normaliseEmail, requiredString } from '../http/validate.ts';
import {
  activeSuperAdministratorCount,
  administratorRecord,
  findAdminByEmail,
  getAdmin,
  insertAdministrator,
  setAdministratorStatus,
  setTemporaryPassword,
  type AdminRow,
} from './store.ts';

const ROLE_CODES: readonly Role[] = ['SuperAdministrator', 'Administrator', 'ReadOnlyMonitor'];

export async function manageAdministratorRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const superOnly = access(writes('Administrators', { roles: SUPER_ONLY }));

  const target = (id: string): AdminRow => {
    const row = getAdmin(ctx.db, id);
    if (!row) throw notFound('No such administrator.');
    return row;
  };
  const audit = (eventType: string, actorId: string, ip: string, subject: AdminRow): void => {
    recordAudit(ctx.db, {
      eventType,
      actorId,
      sourceAddress: ip,
      metadata: { administratorId: subject.id, email: subject.email },
    });
  };

  app.post('/api/administrators', superOnly, async (request, reply) => {
    const actor = currentAdmin(request);
    const body = bodyObject(request.body);
    const email = normaliseEmail(requiredString(body, 'email', 'Email'));
    const displayName = checkStoredText(
      requiredString(body, 'displayName', 'Name').trim(),
      'displayName',
      'Name',
    );
    if (displayName === '' || displayName.length > 120)
      throw badRequest('Enter a name of at most 120 characters.', 'invalid_request');
    const code = body.role;
    if (typeof code !== 'number' || !Number.isInteger(code) || code < 0 || code >= ROLE_CODES.length)
      throw badRequest('Choose a role.', 'invalid_role');
    const password = requiredString(body, 'temporaryPassword', 'Temporary password');
    checkAdministratorPassword(password);
    if (findAdminByEmail(ctx.db, email))
      throw conflict('An administrator with this email already exists.', 'email_taken');
    const id = `adm-${randomUUID()}`;
    insertAdministrator(ctx.db, {
      id,
      email,
      displayName,
      role: ROLE_CODES[code]!,
      status: 'Active',
      organizationId: null,
      passwordHash: await hashPassword(password, ctx.settings.passwordHashCost),
      mustChangePassword: true,
      totpSecret: null,
      tabs: {},
      capabilities: [],
      departments: [],
      exportLogs: false,
    });
    const created = getAdmin(ctx.db, id)!;
    audit('AdministratorCreated', actor.id, request.ip, created);
    return reply.code(201).send(administratorRecord(created));
  });

  app.post<{ Params: { id: string } }>(
    '/api/administrators/:id/reset-password',
    superOnly,
    async (request, reply) => {
      const actor = currentAdmin(request);
      const subject = target(request.params.id);
      const password = requiredString(bodyObject(request.body), 'newPassword', 'New password');
      checkAdministratorPassword(password);
      setTemporaryPassword(ctx.db, subject.id, await hashPassword(password, ctx.settings.passwordHashCost));
      // The old password's sessions end with it (the actor's own, if they reset themself, included).
      endAdministratorSessions(ctx, subject.id, subject.id === actor.id ? request.adminSessionId : null);
      audit('AdministratorPasswordReset', actor.id, request.ip, subject);
      return reply.code(204).send();
    },
  );

  app.delete<{ Params: { id: string } }>('/api/administrators/:id', superOnly, async (request, reply) => {
    const actor = currentAdmin(request);
    const subject = target(request.params.id);
    if (subject.id === actor.id) throw conflict('You cannot disable your own account.', 'self_disable');
    if (
      subject.role === 'SuperAdministrator' &&
      subject.status === 'Active' &&
      activeSuperAdministratorCount(ctx.db) <= 1
    ) {
      throw conflict('The last active Super Administrator cannot be disabled.', 'last_super_administrator');
    }
    if (subject.status !== 'Disabled') {
      setAdministratorStatus(ctx.db, subject.id, 'Disabled');
      endAdministratorSessions(ctx, subject.id);
      audit('AdministratorDisabled', actor.id, request.ip, subject);
    }
    return reply.code(204).send();
  });

  app.post<{ Params: { id: string } }>(
    '/api/administrators/:id/reactivate',
    superOnly,
    async (request, reply) => {
      const actor = currentAdmin(request);
      const subject = target(request.params.id);
      if (subject.status !== 'Active') {
        setAdministratorStatus(ctx.db, subject.id, 'Active');
        audit('AdministratorEnabled', actor.id, request.ip, subject);
      }
      return reply.code(204).send();
    },
  );
}
