// Organisations (tenants): Super Administrators create, rename and set the MFA rule, and assign
// administrators and machines. A Super Administrator is cross-tenant and is never assigned.
import { randomUUID } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, reads, writes } from '../access/need.ts';
import { badRequest, conflict, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText, requiredString } from '../http/validate.ts';
import { getVm } from '../workstations/store.ts';
import { notNarrowable } from './access-routes.ts';
import {
  getOrganization,
  listOrganizations,
  organizationNameTaken,
  renameOrganization,
  setRequireMfa,
  setVmOrganization,
} from './org-store.ts';
import { getAdmin, insertOrganization, setAdministratorOrganization } from './store.ts';

function organizationName(body: Record<string, unknown>): string {
  const name = checkStoredText(requiredString(body, 'name', 'Name').trim(), 'name', 'Name');
  if (name.length > 100) throw badRequest('Enter a name of at most 100 characters.');
  return name;
}

/** The organisation named in the body, or null for unassigned; an unknown id is refused. */
function targetOrganization(ctx: AppContext, body: Record<string, unknown>): string | null {
  const id = body.organizationId ?? null;
  if (id === null) return null;
  if (typeof id !== 'string' || !getOrganization(ctx.db, id)) throw badRequest('No such organisation.');
  return id;
}

export async function organizationRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const superOnly = access(writes('Administrators', { roles: SUPER_ONLY }));
  const changed = (request: FastifyRequest, metadata: Record<string, unknown>): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      metadata,
    });
  };
  const existing = (id: string): void => {
    if (!getOrganization(ctx.db, id)) throw notFound('No such organisation.');
  };

  // Read by whoever may read the administrator list (its organisation column and choices).
  app.get('/api/organizations', access(reads('Administrators')), async () => listOrganizations(ctx.db));

  app.post('/api/organizations', superOnly, async (request, reply) => {
    const name = organizationName(bodyObject(request.body));
    if (organizationNameTaken(ctx.db, name)) throw conflict('An organisation with this name already exists.');
    const id = `org-${randomUUID()}`;
    insertOrganization(ctx.db, id, name);
    changed(request, { setting: 'Organization', change: 'Created', organizationId: id, name });
    return reply.code(201).send(getOrganization(ctx.db, id));
  });

  app.put<{ Params: { id: string } }>('/api/organizations/:id', superOnly, async (request, reply) => {
    existing(request.params.id);
    const name = organizationName(bodyObject(request.body));
    if (organizationNameTaken(ctx.db, name, request.params.id))
      throw conflict('An organisation with this name already exists.');
    renameOrganization(ctx.db, request.params.id, name);
    changed(request, { setting: 'Organization', change: 'Renamed', organizationId: request.params.id, name });
    return reply.code(204).send();
  });

  app.put<{ Params: { id: string } }>(
    '/api/organizations/:id/require-mfa',
    superOnly,
    async (request, reply) => {
      existing(request.params.id);
      const requireMfa = bodyObject(request.body).requireMfa;
      if (typeof requireMfa !== 'boolean') throw badRequest('requireMfa must be true or false.');
      setRequireMfa(ctx.db, request.params.id, requireMfa);
      changed(request, { setting: 'OrganizationRequireMfa', organizationId: request.params.id, requireMfa });
      return reply.code(204).send();
    },
  );

  app.put<{ Params: { adminId: string } }>(
    '/api/organizations/administrators/:adminId',
    superOnly,
    async (request, reply) => {
      const subject = getAdmin(ctx.db, request.params.adminId);
      if (!subject) throw notFound('No such administrator.');
      const organizationId = targetOrganization(ctx, bodyObject(request.body));
      if (subject.role === 'SuperAdministrator') notNarrowable();
      if (subject.organization_id !== organizationId) {
        setAdministratorOrganization(ctx.db, subject.id, organizationId);
        changed(request, {
          setting: 'AdministratorOrganization',
          administratorId: subject.id,
          from: subject.organization_id,
          to: organizationId,
        });
      }
      return reply.code(204).send();
    },
  );

  app.put<{ Params: { vmId: string } }>(
    '/api/organizations/virtual-machines/:vmId',
    superOnly,
    async (request, reply) => {
      const vm = getVm(ctx.db, request.params.vmId);
      if (!vm) throw notFound('No such virtual machine.');
      const organizationId = targetOrganization(ctx, bodyObject(request.body));
      if (vm.organization_id !== organizationId) {
        setVmOrganization(ctx.db, vm.id, organizationId);
        changed(request, {
          setting: 'VirtualMachineOrganization',
          virtualMachineId: vm.id,
          from: vm.organization_id,
          to: organizationId,
        });
      }
      return reply.code(204).send();
    },
  );
}
