import type { FastifyRequest, preHandlerAsyncHookHandler } from 'fastify';
import type { AppContext } from '../context.ts';
import { getAdmin, type AdminRow } from '../admin/store.ts';
import { getEmployee, sessionIsLive, type EmployeeRow } from '../employees/store.ts';
import { ServiceError, forbidden } from '../http/errors.ts';
import { bearerToken, type Role } from './tokens.ts';
import { isAgentToken } from './agent-tokens.ts';
import { getVm, machineOfAgentToken } from '../workstations/store.ts';
import { adminSessionIsLive } from './store.ts';
import { organizationRequiresMfa } from '../admin/org-store.ts';
import type { Db } from '../db/database.ts';
import type { Principal } from '../hub/hub.ts';

declare module 'fastify' {
  interface FastifyRequest {
    /** The signed-in administrator and the sign-in session of the token, set by `requireAdmin`. */
    admin: AdminRow | null;
    adminSessionId: string | null;
    /** The signed-in employee and the session's token id, set by `requireEmployee`. */
    employee: EmployeeRow | null;
    employeeSessionId: string | null;
  }
}

export const UNAUTHORIZED = (): ServiceError =>
  new ServiceError(401, 'Authentication required.', 'unauthorized');

export const PASSWORD_CHANGE_REQUIRED = 'You must change your password before you can continue.';
export const MFA_ENROLLMENT_REQUIRED =
  'Your organisation requires two-factor authentication. Set it up before you continue.';

/** An administrator whose organisation requires a second factor and who has none yet. */
export function mfaEnrollmentPending(db: Db, admin: AdminRow): boolean {
  return admin.totp_secret === null && organizationRequiresMfa(db, admin.organization_id);
}

/** The active administrator named by a valid access token, with the token's sign-in session, or null. */
export async function adminSessionFromToken(
  ctx: AppContext,
  token: string,
): Promise<{ admin: AdminRow; sessionId: string } | null> {
  const claims = await ctx.tokens.verifyAdmin(token);
  if (!claims) return null;
  const admin = getAdmin(ctx.db, claims.sub);
  if (!admin || admin.status !== 'Active' || !adminSessionIsLive(ctx.db, claims.sid, admin.id)) return null;
  return { admin, sessionId: claims.sid };
}

/** Whether a hub connection's principal may stay connected: its session still lives, its machine still exists. */
export function principalStillValid(ctx: AppContext, principal: Principal): boolean {
  if (principal.kind === 'agent') return getVm(ctx.db, principal.vmId) !== undefined;
  const admin = getAdmin(ctx.db, principal.adminId);
  return (
    admin !== undefined &&
    admin.status === 'Active' &&
    adminSessionIsLive(ctx.db, principal.sessionId, admin.id)
  );
}

/** The active administrator named by a valid access token, or null. */
export async function adminFromToken(ctx: AppContext, token: string): Promise<AdminRow | null> {
  return (await adminSessionFromToken(ctx, token))?.admin ?? null;
}

/**
 * Who a hub token speaks for: an agent token names one machine; anything else must be an administrator's
 * access token.
 */
export async function hubPrincipal(ctx: AppContext, token: string): Promise<Principal | null> {
  if (isAgentToken(token)) {
    const vmId = machineOfAgentToken(ctx.db, token);
    return vmId ? { kind: 'agent', vmId } : null;
  }
  const session = await adminSessionFromToken(ctx, token);
  return session ? { kind: 'admin', adminId: session.admin.id, sessionId: session.sessionId } : null;
}

export interface AdminGuardOptions {
  /** Only these roles pass; others get 403. */
  roles?: Role[];
  /**
   * Calls an administrator must reach while a password change is pending (own record, the change itself,
   * MFA); everything else answers 403 with code "password_change_required" (or "mfa_enrollment_required"
   * while the organisation requires a second factor that the administrator has not set up).
   */
  allowPendingPasswordChange?: boolean;
}

export function requireAdmin(ctx: AppContext, options: AdminGuardOptions = {}): preHandlerAsyncHookHandler {
  return async (request: FastifyRequest) => {
    const token = bearerToken(request.headers.authorization);
    const session = token ? await adminSessionFromToken(ctx, token) : null;
    if (!session) throw UNAUTHORIZED();
    const { admin } = session;
    if (admin.must_change_password === 1 && !options.allowPendingPasswordChange) {
      throw forbidden(PASSWORD_CHANGE_REQUIRED, 'password_change_required');
    }
    if (!options.allowPendingPasswordChange && mfaEnrollmentPending(ctx.db, admin)) {
      throw forbidden(MFA_ENROLLMENT_REQUIRED, 'mfa_enrollment_required');
    }
    if (options.roles && !options.roles.includes(admin.role)) {
      throw forbidden('You do not have access to this.', 'forbidden');
    }
    request.admin = admin;
    request.adminSessionId = session.sessionId;
  };
}

export interface EmployeeGuardOptions {
  /**
   * Calls an employee must reach while still holding a temporary password (own profile, the change
   * itself); every workspace call answers 403 with code "password_change_required" until then.
   */
  allowPendingPasswordChange?: boolean;
}

export function requireEmployee(
  ctx: AppContext,
  options: EmployeeGuardOptions = {},
): preHandlerAsyncHookHandler {
  return async (request: FastifyRequest) => {
    const token = bearerToken(request.headers.authorization);
    const claims = token ? await ctx.tokens.verifyEmployee(token) : null;
    if (!claims || !sessionIsLive(ctx.db, claims.jti, claims.sub)) throw UNAUTHORIZED();
    const employee = getEmployee(ctx.db, claims.sub);
    if (!employee || employee.status !== 'Active') throw UNAUTHORIZED();
    if (employee.must_change_password === 1 && !options.allowPendingPasswordChange) {
      throw forbidden(PASSWORD_CHANGE_REQUIRED, 'password_change_required');
    }
    request.employee = employee;
    request.employeeSessionId = claims.jti;
  };
}

/** The administrator a guarded handler runs for. */
export function currentAdmin(request: FastifyRequest): AdminRow {
  if (!request.admin) throw UNAUTHORIZED();
  return request.admin;
}

export function currentEmployee(request: FastifyRequest): EmployeeRow {
  if (!request.employee) throw UNAUTHORIZED();
  return request.employee;
}
