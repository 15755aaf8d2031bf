import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin, requireAdmin } from '../auth/guard.ts';
import { tabLevel } from '../admin/store.ts';
import { forbidden } from '../http/errors.ts';
import { bodyObject } from '../http/validate.ts';
import { deleteVm, registerVm, registrationInput } from './store.ts';
import type { Actor } from './store.ts';

function actorOf(request: FastifyRequest): Actor {
  const admin = currentAdmin(request);
  return { id: admin.id, organizationId: admin.organization_id, sourceAddress: request.ip };
}

export async function registrationRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Registering needs write access to Virtual Machines; deleting is for Super Administrators only.
  app.post('/api/vms', { preHandler: requireAdmin(ctx) }, async (request, reply) => {
    const admin = currentAdmin(request);
    if (admin.role !== 'SuperAdministrator' && tabLevel(ctx.db, admin, 'VirtualMachines') !== 'ReadWrite') {
      throw forbidden('You do not have access to register virtual machines.');
    }
    const record = registerVm(ctx.db, registrationInput(bodyObject(request.body)), actorOf(request));
    return reply.code(201).send(record);
  });

  app.delete<{ Params: { id: string } }>(
    '/api/vms/:id',
    { preHandler: requireAdmin(ctx, { roles: ['SuperAdministrator'] }) },
    async (request, reply) => {
      deleteVm(ctx.db, request.params.id, actorOf(request));
      return reply.code(204).send();
    },
  );
}
