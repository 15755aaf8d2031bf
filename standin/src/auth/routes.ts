import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { findAdminByEmail, getAdmin, setAdministratorPassword } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { ServiceError, badRequest, forbidden } from '../http/errors.ts';
import { bodyObject, optionalString, requiredString } from '../http/validate.ts';
import { checkAdministratorPassword } from './password-rules.ts';
import { currentAdmin } from '../access/request.ts';
import { PUBLIC, access, signedIn } from '../access/need.ts';
import { mfaEnrollmentPending } from '../admin/read.ts';
import { decoyHash, hashPassword, verifyPassword } from './passwords.ts';
import { REFRESH_COOKIE, familyOf, revokeBySecret, rotateRefresh } from './store.ts';
import { endAdminSession, endAdministratorSessions } from './sessions.ts';
import { consumeSecondFactor } from './second-factor.ts';
import { accessTokenBody, clearRefreshCookie, setRefreshCookie, startAdminSession } from './session.ts';
import { TOO_MANY_ATTEMPTS } from './throttle.ts';
import { bearerToken } from './tokens.ts';

export const INVALID_CREDENTIALS = 'Invalid email or password.';
const SESSION_EXPIRED = 'Your session has expired. Please sign in again.';

export function tooManyAttempts(): ServiceError {
  return new ServiceError(429, TOO_MANY_ATTEMPTS, 'too_many_attempts');
}

export function accountKey(email: string): string {
  return email.trim().toLowerCase();
}

export async function sessionRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  app.post('/api/auth/login', access(PUBLIC), async (request, reply) => {
    const body = bodyObject(request.body);
    const email = requiredString(body, 'email', 'Email');
    const password = requiredString(body, 'password', 'Password');
    const totpCode = optionalString(body, 'totpCode')?.trim() || null;
    const key = accountKey(email);
    const ip = request.ip;
    if (ctx.throttle.blocked(ip, key)) throw tooManyAttempts();

    const admin = findAdminByEmail(ctx.db, key);
    const passwordOk = admin
      ? await verifyPassword(password, admin.password_hash)
      : (await verifyPassword(password, await decoyHash(ctx.settings.passwordHashCost)), false);
    if (!admin || !passwordOk) {
      ctx.throttle.fail(ip, key);
      if (admin) {
        recordAudit(ctx.db, {
          eventType: 'AdminLoginFailed',
          actorId: admin.id,
          sourceAddress: ip,
          result: 'Failed',
          metadata: { reason: 'InvalidPassword' },
        });
      }
      throw new ServiceError(401, INVALID_CREDENTIALS, 'invalid_credentials');
    }
    if (admin.status !== 'Active') {
      recordAudit(ctx.db, {
        eventType: 'AdminLoginFailed',
        actorId: admin.id,
        sourceAddress: ip,
        result: 'Denied',
        metadata: { reason: admin.status === 'Disabled' ? 'AccountDisabled' : 'AccountLocked' },
      });
      throw admin.status === 'Disabled'
        ? forbidden('This account is disabled.', 'account_disabled')
        : forbidden('This account is locked. Ask a super administrator for help.', 'account_locked');
    }
    if (admin.totp_secret) {
      if (!totpCode) return { mfaRequired: true };
      if (!consumeSecondFactor(ctx.db, admin, totpCode)) {
        ctx.throttle.fail(ip, key);
        recordAudit(ctx.db, {
          eventType: 'AdminLoginFailed',
          actorId: admin.id,
          sourceAddress: ip,
          result: 'Failed',
          metadata: { reason: 'InvalidAuthenticationCode' },
        });
        throw new ServiceError(401, 'Invalid authentication code.', 'invalid_totp');
      }
    }
    ctx.throttle.succeed(ip, key);
    const sessionId = startAdminSession(ctx, reply, admin);
    recordAudit(ctx.db, {
      eventType: 'AdminLoginSucceeded',
      actorId: admin.id,
      sourceAddress: ip,
      metadata: { method: 'Password', mfa: admin.totp_secret !== null },
    });
    return {
      mfaRequired: false,
      mustChangePassword: admin.must_change_password === 1,
      mfaEnrollmentRequired: mfaEnrollmentPending(ctx.db, admin),
      ...(await accessTokenBody(ctx, getAdmin(ctx.db, admin.id)!, sessionId)),
    };
  });

  app.post('/api/auth/refresh', access(PUBLIC), async (request, reply) => {
    const secret = request.cookies[REFRESH_COOKIE];
    const refuse = (): never => {
      clearRefreshCookie(reply);
      throw new ServiceError(401, SESSION_EXPIRED, 'session_expired');
    };
    if (!secret) return refuse();
    const outcome = rotateRefresh(ctx.db, secret, ctx.settings.refreshTokenTtlSeconds);
    if (outcome.kind === 'unknown') return refuse();
    if (outcome.kind === 'reused') endAdminSession(ctx, outcome.familyId);
    if (outcome.kind !== 'rotated') {
      recordAudit(ctx.db, {
        eventType: outcome.kind === 'reused' ? 'AdminLoginFailed' : 'SessionExpiredInactivity',
        actorId: outcome.adminId,
        sourceAddress: request.ip,
        result: 'Denied',
        metadata: {
          reason:
            outcome.kind === 'reused'
              ? 'RefreshTokenReused'
              : outcome.kind === 'expired'
                ? 'RefreshTokenExpired'
                : 'RefreshTokenRevoked',
        },
      });
      return refuse();
    }
    const admin = getAdmin(ctx.db, outcome.adminId);
    if (!admin || admin.status !== 'Active') {
      endAdminSession(ctx, outcome.familyId);
      recordAudit(ctx.db, {
        eventType: 'SessionExpiredInactivity',
        actorId: outcome.adminId,
        sourceAddress: request.ip,
        result: 'Denied',
        metadata: { reason: 'AccountNotActive' },
      });
      return refuse();
    }
    setRefreshCookie(ctx, reply, outcome.secret);
    return accessTokenBody(ctx, admin, outcome.familyId);
  });

  // Works from the cookie alone, so that an expired access token never stands in the way of signing out;
  // a bearer token alone ends the session it belongs to.
  app.post('/api/auth/logout', access(PUBLIC), async (request, reply) => {
    const secret = request.cookies[REFRESH_COOKIE];
    const family = secret ? familyOf(ctx.db, secret) : null;
    let adminId = secret ? revokeBySecret(ctx.db, secret) : null;
    if (family) endAdminSession(ctx, family);
    const token = bearerToken(request.headers.authorization);
    const claims = token ? await ctx.tokens.verifyAdmin(token) : null;
    if (claims && (adminId === null || claims.sub === adminId)) {
      endAdminSession(ctx, claims.sid);
      adminId = claims.sub;
    }
    clearRefreshCookie(reply);
    if (adminId && getAdmin(ctx.db, adminId)) {
      recordAudit(ctx.db, { eventType: 'AdminLogout', actorId: adminId, sourceAddress: request.ip });
    }
    return reply.code(204).send();
  });

  app.post('/api/auth/change-password', access(signedIn({ pending: true })), async (request, reply) => {
    const admin = currentAdmin(request);
    const body = bodyObject(request.body);
    const current = requiredString(body, 'currentPassword', 'Current password');
    const next = requiredString(body, 'newPassword', 'New password');
    // Guesses of the current password count against the account's sign-in throttle.
    const key = accountKey(admin.email);
    if (ctx.throttle.blocked(request.ip, key)) throw tooManyAttempts();
    if (!(await verifyPassword(current, admin.password_hash))) {
      ctx.throttle.fail(request.ip, key);
      // 400, not 401: a 401 would make the console refresh its session and retry.
      throw badRequest('The current password is incorrect.', 'invalid_password');
    }
    checkAdministratorPassword(next);
    if (next === current)
      throw badRequest('Choose a new password that differs from the current one.', 'weak_password');
    const hash = await hashPassword(next, ctx.settings.passwordHashCost);
    setAdministratorPassword(ctx.db, admin.id, hash);
    // Other signed-in places lose their session; this one keeps it.
    endAdministratorSessions(ctx, admin.id, request.adminSessionId);
    recordAudit(ctx.db, { eventType: 'PasswordChanged', actorId: admin.id, sourceAddress: request.ip });
    return reply.code(204).send();
  });
}
