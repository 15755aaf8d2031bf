import type { AppContext } from '../context.ts';
import { revokeAdminRefresh, revokeFamily } from './store.ts';

// Ending a session takes its refresh cookie, its access tokens (they carry the session id, checked on
// every call) and its hub connections with it.

const ENDED = 'The session has ended.';

/** Ends one administrator sign-in session (signed out, or its refresh cookie was reused). */
export function endAdminSession(ctx: AppContext, sessionId: string): void {
  revokeFamily(ctx.db, sessionId);
  ctx.hub.disconnect((p) => p.kind === 'admin' && p.sessionId === sessionId, ENDED);
}

/** Ends every session of an administrator but, optionally, one (a password change keeps its own). */
export function endAdministratorSessions(
  ctx: AppContext,
  adminId: string,
  exceptSessionId: string | null = null,
): void {
  revokeAdminRefresh(ctx.db, adminId, exceptSessionId);
  ctx.hub.disconnect(
    (p) => p.kind === 'admin' && p.adminId === adminId && p.sessionId !== exceptSessionId,
    ENDED,
  );
}
