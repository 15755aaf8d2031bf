// What the access hook leaves on a request for its handler: the caller it read and let through.
import type { FastifyRequest } from 'fastify';
import { ServiceError } from '../http/errors.ts';
import type { AdminRow, Tab } from '../admin/read.ts';
import type { EmployeeRow } from '../employees/read.ts';
import type { Principal } from '../hub/hub.ts';
import type { AdminCaller } from './caller.ts';

declare module 'fastify' {
  interface FastifyRequest {
    /** The signed-in administrator and the sign-in session of the token. */
    admin: AdminRow | null;
    adminSessionId: string | null;
    /** What was read about that administrator: tab levels, data permissions. */
    adminCaller: AdminCaller | null;
    /** The signed-in employee and the session's token id. */
    employee: EmployeeRow | null;
    employeeSessionId: string | null;
    /** The machine whose agent is calling. */
    agentVmId: string | null;
    /** Who negotiates a hub connection. */
    hubPrincipal: Principal | null;
  }
}

export const UNAUTHORIZED = (): ServiceError =>
  new ServiceError(401, 'Authentication required.', 'unauthorized');

/** The administrator a guarded handler runs for. */
export function currentAdmin(request: FastifyRequest): AdminRow {
  if (!request.admin) throw UNAUTHORIZED();
  return request.admin;
}

export function currentAdminCaller(request: FastifyRequest): AdminCaller {
  if (!request.adminCaller) throw UNAUTHORIZED();
  return request.adminCaller;
}

export function currentEmployee(request: FastifyRequest): EmployeeRow {
  if (!request.employee) throw UNAUTHORIZED();
  return request.employee;
}

export function currentAgentVm(request: FastifyRequest): string {
  if (!request.agentVmId) throw UNAUTHORIZED();
  return request.agentVmId;
}

export function currentHubPrincipal(request: FastifyRequest): Principal {
  if (!request.hubPrincipal) throw UNAUTHORIZED();
  return request.hubPrincipal;
}

/** Whether the calling administrator reads (or writes) a tab, for handlers whose answer depends on it. */
export function callerMay(request: FastifyRequest, tab: Tab, write = false): boolean {
  const level = request.adminCaller?.tabs.get(tab) ?? 'None';
  return write ? level === 'ReadWrite' : level !== 'None';
}
