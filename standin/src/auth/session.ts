import type { FastifyReply } from 'fastify';
import type { AppContext } from '../context.ts';
import type { AdminRow } from '../admin/store.ts';
import { REFRESH_COOKIE, issueRefresh } from './refresh-store.ts';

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

/** Starts a new session family for a signed-in administrator: refresh cookie, last sign-in time. */
export function startAdminSession(ctx: AppContext, reply: FastifyReply, admin: AdminRow): void {
  ctx.db
    .prepare('UPDATE administrators SET last_login_utc = ? WHERE id = ?')
    .run(new Date().toISOString(), admin.id);
  setRefreshCookie(ctx, reply, issueRefresh(ctx.db, admin.id, ctx.settings.refreshTokenTtlSeconds));
}

export async function accessTokenBody(
  ctx: AppContext,
  admin: AdminRow,
): Promise<{ accessToken: string; tokenType: 'Bearer'; expiresIn: number }> {
  return {
    accessToken: await ctx.tokens.adminToken({
      id: admin.id,
      role: admin.role,
      email: admin.email,
      displayName: admin.display_name,
    }),
    tokenType: 'Bearer',
    expiresIn: ctx.settings.accessTokenTtlSeconds,
  };
}
