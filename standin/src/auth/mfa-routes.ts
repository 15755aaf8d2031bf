import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { getAdmin } from '../admin/store.ts';
import { organizationRequiresMfa } from '../admin/org-store.ts';
import { recordAudit } from '../audit/store.ts';
import { badRequest, conflict } from '../http/errors.ts';
import { bodyObject, requiredString } from '../http/validate.ts';
import { currentAdmin } from '../access/request.ts';
import { access, signedIn } from '../access/need.ts';
import { consumeSecondFactor, consumeTotp, replaceRecoveryCodes } from './second-factor.ts';
import { beginTotpEnrollment, confirmTotpEnrollment, recoveryCodesRemaining, removeTotp } from './store.ts';
import { newTotpSecret, totpUri } from './totp.ts';
import { accountKey, tooManyAttempts } from './routes.ts';

const WRONG_CODE = 'That code is not correct.';

/**
 * Codes tried on a signed-in session count against the sign-in throttle of the account, so a stolen
 * session cannot guess an authenticator or recovery code faster than the sign-in page allows.
 */
function throttled(ctx: AppContext, ip: string, email: string, ok: () => boolean): boolean {
  const key = accountKey(email);
  if (ctx.throttle.blocked(ip, key)) throw tooManyAttempts();
  if (ok()) return true;
  ctx.throttle.fail(ip, key);
  return false;
}

export async function mfaRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const guard = access(signedIn({ pending: true }));
  const audit = (adminId: string, ip: string, change: string): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: adminId,
      sourceAddress: ip,
      metadata: { setting: 'Mfa', change },
    });
  };

  app.get('/api/auth/mfa/status', guard, async (request) => {
    const admin = currentAdmin(request);
    return {
      enabled: admin.totp_secret !== null,
      recoveryCodesRemaining: recoveryCodesRemaining(ctx.db, admin.id),
    };
  });

  app.post('/api/auth/mfa/enroll/begin', guard, async (request) => {
    const admin = currentAdmin(request);
    if (admin.totp_secret) throw conflict('MFA is already enabled for this account.', 'mfa_enabled');
    const secret = newTotpSecret();
    beginTotpEnrollment(ctx.db, admin.id, secret);
    return { secret, otpauthUri: totpUri(secret, admin.email) };
  });

  app.post('/api/auth/mfa/enroll/confirm', guard, async (request) => {
    const admin = currentAdmin(request);
    const code = requiredString(bodyObject(request.body), 'code', 'Code').trim();
    if (admin.totp_secret) throw conflict('MFA is already enabled for this account.', 'mfa_enabled');
    if (!admin.totp_pending_secret) throw conflict('Start the enrollment first.', 'mfa_not_started');
    if (!consumeTotp(ctx.db, admin, admin.totp_pending_secret, code))
      throw badRequest(WRONG_CODE, 'invalid_code');
    confirmTotpEnrollment(ctx.db, admin.id);
    const recoveryCodes = replaceRecoveryCodes(ctx.db, admin.id);
    audit(admin.id, request.ip, 'Enabled');
    return { recoveryCodes };
  });

  app.post('/api/auth/mfa/disable', guard, async (request, reply) => {
    const admin = currentAdmin(request);
    const code = requiredString(bodyObject(request.body), 'code', 'Code').trim();
    if (!admin.totp_secret) throw conflict('MFA is not enabled for this account.', 'mfa_not_enabled');
    if (organizationRequiresMfa(ctx.db, admin.organization_id))
      throw conflict(
        'Your organisation requires two-factor authentication, so it cannot be turned off.',
        'mfa_required',
      );
    if (!throttled(ctx, request.ip, admin.email, () => consumeSecondFactor(ctx.db, admin, code)))
      throw badRequest(WRONG_CODE, 'invalid_code');
    removeTotp(ctx.db, admin.id);
    audit(admin.id, request.ip, 'Disabled');
    return reply.code(204).send();
  });

  app.post('/api/auth/mfa/recovery-codes/regenerate', guard, async (request) => {
    const admin = currentAdmin(request);
    const code = requiredString(bodyObject(request.body), 'code', 'Code').trim();
    if (!admin.totp_secret) throw conflict('MFA is not enabled for this account.', 'mfa_not_enabled');
    // Only the authenticator itself may mint new recovery codes.
    const secret = admin.totp_secret;
    const fresh = getAdmin(ctx.db, admin.id)!;
    if (!throttled(ctx, request.ip, admin.email, () => consumeTotp(ctx.db, fresh, secret, code)))
      throw badRequest(WRONG_CODE, 'invalid_code');
    const recoveryCodes = replaceRecoveryCodes(ctx.db, admin.id);
    audit(admin.id, request.ip, 'RecoveryCodesRegenerated');
    return { recoveryCodes };
  });
}
