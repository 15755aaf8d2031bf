// What an administrator may open and do besides the role: tab levels, data permissions, machine and
// department grants, the role itself. Only Super Administrators change them; a Super Administrator is
// unrestricted, so their access cannot be narrowed, and the last active one keeps the role.
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import type { Role } from '../auth/tokens.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, writes } from '../access/need.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { getVm } from '../workstations/store.ts';
import { isTab, isTabLevel, parseCapabilitySet, parseGrant } from './permissions.ts';
import {
  activeSuperAdministratorCount,
  administratorRecord,
  capabilities,
  getAdmin,
  insertVmPermission,
  replaceCapabilities,
  revokeVmPermission,
  setAdministratorRole,
  setTabLevel,
  tabPermissions,
  vmPermissions,
  type AdminRow,
} from './store.ts';

const ROLE_CODES: readonly Role[] = ['SuperAdministrator', 'Administrator', 'ReadOnlyMonitor'];

export function notNarrowable(): never {
  throw conflict("A Super Administrator's access cannot be narrowed.", 'super_administrator');
}

export async function accessRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const superOnly = access(writes('Administrators', { roles: SUPER_ONLY }));

  const target = (id: string): AdminRow => {
    const row = getAdmin(ctx.db, id);
    if (!row) throw notFound('No such administrator.');
    return row;
  };
  const configurationChanged = (request: FastifyRequest, metadata: Record<string, unknown>): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      metadata,
    });
  };

  app.get<{ Params: { id: string } }>('/api/tab-permissions/administrator/:id', superOnly, async (request) =>
    tabPermissions(ctx.db, target(request.params.id)),
  );

  app.put<{ Params: { id: string } }>(
    '/api/tab-permissions/administrator/:id',
    superOnly,
    async (request, reply) => {
      const subject = target(request.params.id);
      const body = bodyObject(request.body);
      if (!isTab(body.tab)) throw badRequest('Unknown tab.', 'invalid_tab');
      if (!isTabLevel(body.level))
        throw badRequest('Level must be None, ReadOnly or ReadWrite.', 'invalid_level');
      if (subject.role === 'SuperAdministrator') notNarrowable();
      const before = tabPermissions(ctx.db, subject).find((p) => p.tab === body.tab)!.level;
      setTabLevel(ctx.db, subject.id, body.tab, body.level);
      if (before !== body.level) {
        configurationChanged(request, {
          setting: 'TabPermission',
          administratorId: subject.id,
          tab: body.tab,
          from: before,
          to: body.level,
        });
      }
      return reply.code(204).send();
    },
  );

  app.get<{ Params: { id: string } }>('/api/administrators/:id/capabilities', superOnly, async (request) => ({
    capabilities: capabilities(ctx.db, target(request.params.id)),
  }));

  // The complete new set, never a difference: what is not sent is not held.
  app.put<{ Params: { id: string } }>('/api/administrators/:id/capabilities', superOnly, async (request) => {
    const subject = target(request.params.id);
    const parsed = parseCapabilitySet(bodyObject(request.body).capabilities);
    if ('error' in parsed) throw badRequest(parsed.error, 'invalid_capabilities');
    if (subject.role === 'SuperAdministrator') notNarrowable();
    const before = new Set(capabilities(ctx.db, subject));
    replaceCapabilities(ctx.db, subject.id, parsed.set);
    const after = capabilities(ctx.db, subject);
    const added = after.filter((c) => !before.has(c));
    const removed = [...before].filter((c) => !after.includes(c));
    if (added.length > 0 || removed.length > 0) {
      recordAudit(ctx.db, {
        eventType: 'AdministratorCapabilitiesChanged',
        actorId: currentAdmin(request).id,
        sourceAddress: request.ip,
        metadata: { administratorId: subject.id, added, removed },
      });
    }
    return { capabilities: after };
  });

  app.get<{ Params: { id: string } }>('/api/administrators/:id/permissions', superOnly, async (request) =>
    vmPermissions(ctx.db, target(request.params.id).id),
  );

  app.post<{ Params: { id: string } }>(
    '/api/administrators/:id/permissions',
    superOnly,
    async (request, reply) => {
      const subject = target(request.params.id);
      const grant = parseGrant(bodyObject(request.body));
      if ('error' in grant) throw badRequest(grant.error, 'invalid_permission');
      if (grant.virtualMachineId !== null && !getVm(ctx.db, grant.virtualMachineId))
        throw badRequest('No such virtual machine.', 'invalid_permission');
      if (subject.role === 'SuperAdministrator') notNarrowable();
      const created = insertVmPermission(ctx.db, subject.id, grant);
      configurationChanged(request, {
        setting: 'VmAccessPermission',
        change: 'Granted',
        administratorId: subject.id,
        permissionId: created.id,
        virtualMachineId: created.virtualMachineId,
        department: created.department,
        canView: created.canView,
        canExportLogs: created.canExportLogs,
      });
      return reply.code(201).send(created);
    },
  );

  app.delete<{ Params: { permissionId: string } }>(
    '/api/administrators/permissions/:permissionId',
    superOnly,
    async (request, reply) => {
      const revoked = revokeVmPermission(ctx.db, request.params.permissionId);
      if (!revoked) throw notFound('No such permission.');
      if (revoked.grant.revokedUtc === null) {
        configurationChanged(request, {
          setting: 'VmAccessPermission',
          change: 'Revoked',
          administratorId: revoked.adminId,
          permissionId: revoked.grant.id,
        });
      }
      return reply.code(204).send();
    },
  );

  // Not offered by the console; kept so that the last active Super Administrator's role is guarded too.
  app.put<{ Params: { id: string } }>('/api/administrators/:id/role', superOnly, async (request) => {
    const subject = target(request.params.id);
    const code = bodyObject(request.body).role;
    if (typeof code !== 'number' || !Number.isInteger(code) || code < 0 || code >= ROLE_CODES.length)
      throw badRequest('Choose a role.', 'invalid_role');
    const role = ROLE_CODES[code]!;
    if (
      subject.role === 'SuperAdministrator' &&
      role !== 'SuperAdministrator' &&
      subject.status === 'Active' &&
      activeSuperAdministratorCount(ctx.db) <= 1
    ) {
      throw conflict('The last active Super Administrator cannot be demoted.', 'last_super_administrator');
    }
    if (role !== subject.role) {
      setAdministratorRole(ctx.db, subject.id, role);
      configurationChanged(request, {
        setting: 'AdministratorRole',
        administratorId: subject.id,
        from: subject.role,
        to: role,
      });
    }
    return administratorRecord(getAdmin(ctx.db, subject.id)!);
  });
}
