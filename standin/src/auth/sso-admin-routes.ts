// Managing single sign-on connections (Super Administrators only). The client secret is sealed before it
// is stored and never leaves the service; an update with an empty secret keeps the stored one.
import { randomUUID } from 'node:crypto';
import type { FastifyInstance, FastifyRequest } from 'fastify';
import type { AppContext } from '../context.ts';
import { recordAudit } from '../audit/store.ts';
import { getOrganization } from '../admin/org-store.ts';
import { badRequest, notFound } from '../http/errors.ts';
import { bodyObject, checkStoredText } from '../http/validate.ts';
import { currentAdmin } from '../access/request.ts';
import { SUPER_ONLY, access, writes } from '../access/need.ts';
import {
  allConnections,
  deleteConnection,
  findConnection,
  saveConnection,
  type SsoConnectionFields,
  type SsoConnectionRow,
} from './store.ts';
import { parseEmailDomains } from './sso-domains.ts';

const ROLES = ['ReadOnlyMonitor', 'Administrator', 'SuperAdministrator'];

export interface SsoConnectionView {
  id: string;
  organizationId: string | null;
  displayName: string;
  authority: string;
  clientId: string;
  allowedEmailDomains: string;
  jitProvisioningEnabled: boolean;
  defaultRole: string;
  enabled: boolean;
  /** Whether a secret is stored; the secret itself is never returned. */
  hasClientSecret: boolean;
}

export function connectionView(c: SsoConnectionRow): SsoConnectionView {
  return {
    id: c.id,
    organizationId: c.organization_id,
    displayName: c.display_name,
    authority: c.authority,
    clientId: c.client_id,
    allowedEmailDomains: c.allowed_email_domains,
    jitProvisioningEnabled: c.jit_provisioning_enabled === 1,
    defaultRole: c.default_role,
    enabled: c.enabled === 1,
    hasClientSecret: c.client_secret_sealed !== null,
  };
}

function text(body: Record<string, unknown>, name: string, label: string, max: number): string {
  const v = body[name] ?? '';
  if (typeof v !== 'string') throw badRequest(`${label} must be a text.`);
  const t = checkStoredText(v.trim(), name, label);
  if (t.length > max) throw badRequest(`${label} must be at most ${max} characters.`);
  return t;
}

function flag(body: Record<string, unknown>, name: string): boolean {
  const v = body[name];
  if (typeof v !== 'boolean') throw badRequest(`${name} must be true or false.`);
  return v;
}

/** The form's fields, checked; the issuer must be an https address (http only on a loop-back name). */
export function connectionFields(ctx: AppContext, body: Record<string, unknown>): SsoConnectionFields {
  const organizationId = body.organizationId;
  if (typeof organizationId !== 'string' || !getOrganization(ctx.db, organizationId))
    throw badRequest('Choose the organisation whose administrators use this connection.');
  const displayName = text(body, 'displayName', 'Display name', 100);
  if (displayName === '') throw badRequest('Display name is required.');
  const authority = text(body, 'authority', 'Authority', 500);
  let url: URL;
  try {
    url = new URL(authority);
  } catch {
    throw badRequest(
      'Authority must be the issuer address, for example https://login.example.com/tenant/v2.0.',
    );
  }
  const loopBack = ['localhost', '127.0.0.1', '[::1]'].includes(url.hostname);
  if (url.protocol !== 'https:' && !(url.protocol === 'http:' && loopBack))
    throw badRequest('Authority must be an https address.');
  const domains = parseEmailDomains(text(body, 'allowedEmailDomains', 'Allowed email domains', 1000));
  if ('error' in domains) throw badRequest(domains.error);
  const defaultRole = body.defaultRole;
  if (typeof defaultRole !== 'string' || !ROLES.includes(defaultRole))
    throw badRequest('Default role must be ReadOnlyMonitor, Administrator or SuperAdministrator.');
  return {
    organizationId,
    displayName,
    authority,
    clientId: text(body, 'clientId', 'Client ID', 200),
    allowedEmailDomains: domains.domains.join(', '),
    jitProvisioningEnabled: flag(body, 'jitProvisioningEnabled'),
    defaultRole,
    enabled: flag(body, 'enabled'),
  };
}

export async function ssoAdminRoutes(app: FastifyInstance, ctx: AppContext): Promise<void> {
  const superOnly = access(writes('Administrators', { roles: SUPER_ONLY }));
  const audit = (request: FastifyRequest, change: string, c: SsoConnectionFields & { id: string }): void => {
    recordAudit(ctx.db, {
      eventType: 'ConfigurationChanged',
      actorId: currentAdmin(request).id,
      sourceAddress: request.ip,
      metadata: {
        setting: 'SsoConnection',
        change,
        connectionId: c.id,
        organizationId: c.organizationId,
        displayName: c.displayName,
        jitProvisioningEnabled: c.jitProvisioningEnabled,
        defaultRole: c.defaultRole,
        enabled: c.enabled,
      },
    });
  };
  const secretOf = (body: Record<string, unknown>): string | undefined => {
    const v = body.clientSecret ?? '';
    if (typeof v !== 'string') throw badRequest('clientSecret must be a text.');
    return v === '' ? undefined : ctx.secrets.seal(v);
  };

  app.get('/api/sso/connections', superOnly, async () => allConnections(ctx.db).map(connectionView));

  app.post('/api/sso/connections', superOnly, async (request, reply) => {
    const body = bodyObject(request.body);
    const fields = connectionFields(ctx, body);
    const id = `sso-${randomUUID()}`;
    saveConnection(ctx.db, id, fields, secretOf(body));
    audit(request, 'Created', { ...fields, id });
    return reply.code(201).send(connectionView(findConnection(ctx.db, id)!));
  });

  app.put<{ Params: { id: string } }>('/api/sso/connections/:id', superOnly, async (request) => {
    if (!findConnection(ctx.db, request.params.id)) throw notFound('No such SSO connection.');
    const body = bodyObject(request.body);
    const fields = connectionFields(ctx, body);
    saveConnection(ctx.db, request.params.id, fields, secretOf(body));
    audit(request, 'Updated', { ...fields, id: request.params.id });
    return connectionView(findConnection(ctx.db, request.params.id)!);
  });

  app.delete<{ Params: { id: string } }>('/api/sso/connections/:id', superOnly, async (request, reply) => {
    const existing = findConnection(ctx.db, request.params.id);
    if (!existing || !deleteConnection(ctx.db, existing.id)) throw notFound('No such SSO connection.');
    const view = connectionView(existing);
    audit(request, 'Deleted', { ...view, organizationId: view.organizationId ?? '', id: existing.id });
    return reply.code(204).send();
  });
}
