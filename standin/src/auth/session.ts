import { randomUUID } from 'node:crypto';
import type { FastifyReply } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordSignIn, type AdminRow } from '../admin/store.ts';
import { REFRESH_COOKIE, issueRefresh } from './store.ts';

// SameSite=None; Secure is the only form the desktop host's web view keeps for a cross-site service;
// browsers accept Secure cookies from http://127.0.0.1 as a trustworthy origin.
const COOKIE_PATH = '/api/auth';

export function setRefreshCookie(ctx: AppContext, reply: FastifyReply, secret: string): void {
  reply.setCookie(REFRESH_COOKIE, secret, {
    httpOnly: true,
    secure: true,
    sameSite: 'none',
    path: COOKIE_PATH,
    maxAge: ctx.settings.refreshTokenTtlSeconds,
  });
}

export function clearRefreshCookie(reply: FastifyReply): void {
  reply.clearCookie(REFRESH_COOKIE, { httpOnly: true, secure: true, sameSite: 'none', path: COOKIE_PATH });
}

/**
 * Starts a sign-in session for an administrator (a new refresh-token family): refresh cookie, last sign-in
 * time. Yields the session id that its access tokens carry.
 */
export function startAdminSession(ctx: AppContext, reply: FastifyReply, admin: AdminRow): string {
  recordSignIn(ctx.db, admin.id);
  const sessionId = randomUUID();
  setRefreshCookie(
    ctx,
    reply,
    issueRefresh(ctx.db, admin.id, ctx.settings.refreshTokenTtlSeconds, sessionId),
  );
  return sessionId;
}

export async function accessTokenBody(
  ctx: AppContext,
  admin: AdminRow,
  sessionId: string,
): Promise<{ accessToken: string; tokenType: 'Bearer'; expiresIn: number }> {
  return {
    accessToken: await ctx.tokens.adminToken(
      { id: admin.id, role: admin.role, email: admin.email, displayName: admin.display_name },
      sessionId,
    ),
    tokenType: 'Bearer',
    expiresIn: ctx.settings.accessTokenTtlSeconds,
  };
}
