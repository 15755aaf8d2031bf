import type { FastifyInstance, FastifyReply, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { findAdminByEmail } from '../admin/store.ts';
import { recordAudit } from '../audit/store.ts';
import { notFound } from '../http/errors.ts';
import { PUBLIC, access } from '../access/need.ts';
import { decoyHash, verifyPassword } from './passwords.ts';
import { startAdminSession } from './session.ts';
import { SsoStates } from './sso-states.ts';
import { emailDomainAllowed } from './sso-domains.ts';
import { directoryPasswordMatches, provisionAdministrator } from './sso-provision.ts';
import { enabledConnections, getConnection } from './store.ts';
import { messagePage, ssoPage } from './sso-page.ts';
import { INVALID_CREDENTIALS, accountKey } from './routes.ts';
import { TOO_MANY_ATTEMPTS } from './throttle.ts';
import { consumeSecondFactor } from './second-factor.ts';

const SSO_CODE_NEEDED = 'Enter the authentication code from your authenticator app.';

const PAGE_HEADERS = {
  'cache-control': 'no-store',
  'x-frame-options': 'DENY',
  // Not no-referrer: under it the browser sends `Origin: null` with the page's own form post, which the
  // origin check refuses.
  'referrer-policy': 'same-origin',
};

/**
 * Single sign-on with a stand-in identity provider served here: the start call hands out the address of its
 * sign-in page, which checks the account and sends the window back to the console with `sso`.
 */
export async function ssoRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const states = new SsoStates();

  app.get('/api/auth/sso/connections', access(PUBLIC), async () =>
    enabledConnections(ctx.db).map((c) => ({ id: c.id, displayName: c.display_name })),
  );

  app.get<{ Params: { id: string } }>('/api/auth/sso/:id/start', access(PUBLIC), async (request) => {
    const connection = getConnection(ctx.db, request.params.id);
    if (!connection) throw notFound('This single sign-on connection does not exist.');
    // Back to the console that asked (only an allowed origin), else to the browser-mode console.
    const origin = request.headers.origin;
    const returnTo =
      origin && ctx.settings.allowedOrigins.includes(origin) ? origin : ctx.settings.consoleOrigin;
    const state = states.create(connection.id, returnTo);
    // The provider page lives at the service's configured origin, never at whatever name the request used.
    return {
      authorizeUrl: `${ctx.settings.serviceOrigin}/sso/${encodeURIComponent(connection.id)}/authorize?state=${encodeURIComponent(state)}`,
    };
  });

  // The provider's page posts an HTML form; only its routes read form bodies (everywhere else a form post,
  // which a page of another site may send without asking first, is refused with 415).
  await app.register(async (page) => {
    page.addContentTypeParser(
      'application/x-www-form-urlencoded',
      { parseAs: 'string', bodyLimit: 16384 },
      (_req, body, done) => done(null, Object.fromEntries(new URLSearchParams(body as string))),
    );

    const render = (
      reply: FastifyReply,
      status: number,
      opts: Parameters<typeof ssoPage>[0],
    ): FastifyReply => {
      const { html, csp } = ssoPage(opts);
      return reply
        .code(status)
        .headers({ ...PAGE_HEADERS, 'content-security-policy': csp })
        .type('text/html; charset=utf-8')
        .send(html);
    };
    const gone = (reply: FastifyReply): FastifyReply =>
      reply
        .code(400)
        .headers(PAGE_HEADERS)
        .type('text/html; charset=utf-8')
        .send(messagePage('This sign-in link has expired. Start single sign-on again from the console.'));

    page.get<{ Params: { id: string }; Querystring: { state?: string } }>(
      '/sso/:id/authorize',
      access(PUBLIC),
      async (request, reply) => {
        const connection = getConnection(ctx.db, request.params.id);
        const state = request.query.state ?? '';
        if (!connection || !states.peek(state, connection.id)) return gone(reply);
        return render(reply, 200, {
          providerName: connection.display_name,
          state,
          action: request.url.split('?')[0]!,
        });
      },
    );

    page.post<{ Params: { id: string } }>(
      '/sso/:id/authorize',
      access(PUBLIC),
      async (request: FastifyRequest<{ Params: { id: string } }>, reply) => {
        const connection = getConnection(ctx.db, request.params.id);
        const form = (request.body ?? {}) as Record<string, string | undefined>;
        const state = form.state ?? '';
        const pending = connection ? states.peek(state, connection.id) : null;
        if (!connection || !pending) return gone(reply);
        const back = (outcome: 'success' | 'error'): FastifyReply => {
          states.take(state, connection.id);
          return reply
            .code(303)
            .header('location', `${pending.returnTo}/?sso=${outcome}`)
            .headers(PAGE_HEADERS)
            .send();
        };
        if (form.action === 'cancel') return back('error');

        const email = accountKey(form.email ?? '');
        const again = (error: string, askCode = false): FastifyReply =>
          render(reply, 200, {
            providerName: connection.display_name,
            state,
            action: request.url,
            error,
            email,
            askCode,
          });
        if (ctx.throttle.blocked(request.ip, email)) return again(TOO_MANY_ATTEMPTS);
        const denied = (actorId: string, reason: string): FastifyReply => {
          recordAudit(ctx.db, {
            eventType: 'AdminLoginFailed',
            actorId,
            sourceAddress: request.ip,
            result: 'Denied',
            metadata: { method: 'SingleSignOn', connectionId: connection.id, reason },
          });
          return back('error');
        };
        let admin = email ? findAdminByEmail(ctx.db, email) : undefined;
        if (!admin && email && connection.jit_provisioning_enabled === 1) {
          // Someone the provider knows but the service does not yet: the provider's own check, then a new
          // administrator with the connection's default role.
          if (!directoryPasswordMatches(ctx, form.password ?? '')) {
            ctx.throttle.fail(request.ip, email);
            return again(INVALID_CREDENTIALS);
          }
          if (!emailDomainAllowed(email, connection.allowed_email_domains)) {
            ctx.throttle.succeed(request.ip, email);
            return denied('anonymous', 'EmailDomainNotAllowed');
          }
          admin = await provisionAdministrator(ctx, connection, email, request.ip);
          ctx.throttle.succeed(request.ip, email);
          startAdminSession(ctx, reply, admin);
          recordAudit(ctx.db, {
            eventType: 'AdminLoginSucceeded',
            actorId: admin.id,
            sourceAddress: request.ip,
            metadata: { method: 'SingleSignOn', connectionId: connection.id, provisioned: true },
          });
          return back('success');
        }
        const ok = admin
          ? await verifyPassword(form.password ?? '', admin.password_hash)
          : (await verifyPassword(form.password ?? '', await decoyHash(ctx.settings.passwordHashCost)),
            false);
        if (!admin || !ok) {
          ctx.throttle.fail(request.ip, email);
          if (admin) {
            recordAudit(ctx.db, {
              eventType: 'AdminLoginFailed',
              actorId: admin.id,
              sourceAddress: request.ip,
              result: 'Failed',
              metadata: { method: 'SingleSignOn', connectionId: connection.id, reason: 'InvalidPassword' },
            });
          }
          return again(INVALID_CREDENTIALS);
        }
        if (!emailDomainAllowed(admin.email, connection.allowed_email_domains))
          return denied(admin.id, 'EmailDomainNotAllowed');
        // A connection serves one organisation; only the cross-tenant Super Administrators pass any.
        if (admin.role !== 'SuperAdministrator' && admin.organization_id !== connection.organization_id)
          return denied(admin.id, 'OrganizationMismatch');
        if (admin.status !== 'Active') {
          recordAudit(ctx.db, {
            eventType: 'AdminLoginFailed',
            actorId: admin.id,
            sourceAddress: request.ip,
            result: 'Denied',
            metadata: {
              method: 'SingleSignOn',
              connectionId: connection.id,
              reason: `Account${admin.status}`,
            },
          });
          return back('error');
        }
        // An account with a second factor presents it here too: the provider's password alone mints no
        // session that the console's own sign-in would refuse.
        if (admin.totp_secret) {
          const code = (form.totpCode ?? '').trim();
          if (!code) return again(SSO_CODE_NEEDED, true);
          if (!consumeSecondFactor(ctx.db, admin, code)) {
            ctx.throttle.fail(request.ip, email);
            recordAudit(ctx.db, {
              eventType: 'AdminLoginFailed',
              actorId: admin.id,
              sourceAddress: request.ip,
              result: 'Failed',
              metadata: {
                method: 'SingleSignOn',
                connectionId: connection.id,
                reason: 'InvalidAuthenticationCode',
              },
            });
            return again('Invalid authentication code.', true);
          }
        }
        ctx.throttle.succeed(request.ip, email);
        startAdminSession(ctx, reply, admin);
        recordAudit(ctx.db, {
          eventType: 'AdminLoginSucceeded',
          actorId: admin.id,
          sourceAddress: request.ip,
          metadata: { method: 'SingleSignOn', connectionId: connection.id, mfa: admin.totp_secret !== null },
        });
        return back('success');
      },
    );
  });
}
