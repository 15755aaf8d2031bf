import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, signedIn, writes } from '../access/need.ts';
import { bodyObject, queryInt } from '../http/validate.ts';
import { deleteVm, registerVm, registrationInput, type Actor } from './registration.ts';
import { canViewVm, getVm, listVisibleVmPage, workstationRecord } from './store.ts';
import { changeVmStatus } from './events.ts';
import { recordAudit } from '../audit/store.ts';
import { notFound } from '../http/errors.ts';

function actorOf(request: FastifyRequest): Actor {
  const admin = currentAdmin(request);
  return { id: admin.id, organizationId: admin.organization_id, sourceAddress: request.ip };
}

export async function workstationRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  // Paged; a page size above the cap is cut to it, and the size applied is reported back.
  // Every console loads the list it may see, whatever its tabs.
  app.get('/api/vms', access(signedIn()), async (request) => {
    const cap = ctx.settings.vmPageSizeCap;
    const page = queryInt(request.query, 'page', 1);
    const pageSize = Math.min(queryInt(request.query, 'pageSize', cap), cap);
    const { rows, total } = listVisibleVmPage(ctx.db, currentAdmin(request), page, pageSize);
    return { items: rows.map(workstationRecord), totalCount: total, page, pageSize };
  });

  // Registering needs write access to Virtual Machines; deleting is for Super Administrators only.
  app.post('/api/vms', access(writes('VirtualMachines')), async (request, reply) => {
    const record = registerVm(ctx.db, registrationInput(bodyObject(request.body)), actorOf(request));
    return reply.code(201).send(record);
  });

  app.delete<{ Params: { id: string } }>(
    '/api/vms/:id',
    access(writes('VirtualMachines', { roles: SUPER_ONLY })),
    async (request, reply) => {
      deleteVm(ctx.db, request.params.id, actorOf(request));
      // Its agent token went with the machine; an agent still connected is cut off.
      ctx.hub.disconnect(
        (p) => p.kind === 'agent' && p.vmId === request.params.id,
        'The machine was removed.',
      );
      return reply.code(204).send();
    },
  );

  // Forces the machine's agent offline now: its hub connection is cut and every console hears the status.
  app.post<{ Params: { id: string } }>(
    '/api/vms/:id/disconnect',
    access(writes('VirtualMachines', { roles: SUPER_ONLY })),
    async (request) => {
      const admin = currentAdmin(request);
      const vm = getVm(ctx.db, request.params.id);
      if (!vm || !canViewVm(ctx.db, admin, vm.id)) throw notFound('No such virtual machine.');
      ctx.hub.disconnect((p) => p.kind === 'agent' && p.vmId === vm.id, 'Disconnected by an administrator.');
      changeVmStatus(ctx, vm.id, 'Offline');
      recordAudit(ctx.db, {
        eventType: 'VmDisconnected',
        actorId: admin.id,
        vmId: vm.id,
        sourceAddress: request.ip,
        metadata: { previousStatus: vm.status },
      });
      return { id: vm.id, status: 'Offline' };
    },
  );
}
