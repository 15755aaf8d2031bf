import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { findConnection } from './store.ts';
import { ADMIN, CONSOLE_ORIGIN, PASSWORD, cookieFrom, json, useTestServer } from '../testing/server.ts';

const {
  server,
  tokens,
  request: call,
} = useTestServer({ consoleOrigin: CONSOLE_ORIGIN }, ['super', 'admin']);

const FORM = {
  organizationId: 'org-demo',
  displayName: 'Acme Entra ID',
  authority: 'https://login.example.com/tenant/v2.0',
  clientId: 'client-1',
  clientSecret: 'first-secret',
  allowedEmailDomains: 'orvalis.test, Example.com',
  jitProvisioningEnabled: true,
  defaultRole: 'Administrator',
  enabled: true,
};

async function signInAtProvider(connectionId: string, email: string, password = PASSWORD): Promise<Response> {
  const { authorizeUrl } = await json(fetch(`${server.url}/api/auth/sso/${connectionId}/start`));
  const url = new URL(authorizeUrl);
  return fetch(url.origin + url.pathname, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: new URLSearchParams({
      state: url.searchParams.get('state')!,
      email,
      password,
      action: 'signin',
    }).toString(),
    redirect: 'manual',
  });
}

describe('SSO connections', () => {
  it('stores the secret sealed, never returns it, keeps it on an empty update, and deletes', async () => {
    const created = await json(call('POST', '/api/sso/connections', tokens.super, FORM));
    expect(created).not.toHaveProperty('clientSecret');
    expect(created.allowedEmailDomains).toBe('orvalis.test, example.com');
    const stored = findConnection(server.ctx.db, created.id)!;
    expect(stored.client_secret_sealed).not.toContain('first-secret');
    expect(server.ctx.secrets.open(stored.client_secret_sealed!)).toBe('first-secret');

    const listed = await (await call('GET', '/api/sso/connections', tokens.super)).text();
    expect(listed).not.toContain('first-secret');
    expect(listed).not.toContain(stored.client_secret_sealed!);

    await call('PUT', `/api/sso/connections/${created.id}`, tokens.super, {
      ...FORM,
      clientSecret: '',
      displayName: 'Renamed',
    });
    const kept = findConnection(server.ctx.db, created.id)!;
    expect(kept.display_name).toBe('Renamed');
    expect(server.ctx.secrets.open(kept.client_secret_sealed!)).toBe('first-secret');
    await call('PUT', `/api/sso/connections/${created.id}`, tokens.super, {
      ...FORM,
      clientSecret: 'second',
    });
    expect(server.ctx.secrets.open(findConnection(server.ctx.db, created.id)!.client_secret_sealed!)).toBe(
      'second',
    );
    expect(JSON.stringify(latestAudit(server.ctx.db, 3))).not.toContain('second');

    expect((await call('DELETE', `/api/sso/connections/${created.id}`, tokens.super)).status).toBe(204);
    expect((await call('DELETE', `/api/sso/connections/${created.id}`, tokens.super)).status).toBe(404);
  });

  it.each([
    ['no organisation', { organizationId: null }],
    ['an unknown organisation', { organizationId: 'org-nope' }],
    ['a blank display name', { displayName: ' ' }],
    ['an authority that is not an address', { authority: 'login' }],
    ['a plain-http authority on a public name', { authority: 'http://login.example.com' }],
    ['an unknown default role', { defaultRole: 'Owner' }],
    ['a bad email domain', { allowedEmailDomains: 'example.com, not a domain' }],
  ])('refuses %s', async (_name, change) => {
    expect((await call('POST', '/api/sso/connections', tokens.super, { ...FORM, ...change })).status).toBe(
      400,
    );
  });

  it('is for Super Administrators only', async () => {
    expect((await call('GET', '/api/sso/connections', tokens.admin)).status).toBe(403);
    expect((await call('POST', '/api/sso/connections', tokens.admin, FORM)).status).toBe(403);
  });

  it('creates an administrator at the first sign-in through a JIT connection, with the default role and organisation', async () => {
    const { id } = await json(call('POST', '/api/sso/connections', tokens.super, FORM));
    const first = await signInAtProvider(id, 'new.person@example.com');
    expect(first.headers.get('location')).toBe(`${CONSOLE_ORIGIN}/?sso=success`);
    const cookie = cookieFrom(first, 'orvalis_refresh')!.pair;
    const { accessToken } = await json(
      fetch(`${server.url}/api/auth/refresh`, { method: 'POST', headers: { cookie } }),
    );
    const me = await json(call('GET', '/api/administrators/me', accessToken));
    expect(me).toMatchObject({
      email: 'new.person@example.com',
      displayName: 'New Person',
      role: 'Administrator',
      organizationId: 'org-demo',
      mustChangePassword: false,
    });
    expect(latestAudit(server.ctx.db, 3).map((e) => e.eventType)).toContain('AdministratorCreated');

    // A domain not on the list, a wrong directory password and a connection without JIT create nobody.
    expect((await signInAtProvider(id, 'someone@elsewhere.test')).headers.get('location')).toBe(
      `${CONSOLE_ORIGIN}/?sso=error`,
    );
    expect((await signInAtProvider(id, 'other@example.com', 'wrong')).status).toBe(200);
    expect((await signInAtProvider('sso-demo', 'third@example.com')).status).toBe(200);
    const names = (await json(call('GET', '/api/administrators', tokens.super))).map(
      (a: { email: string }) => a.email,
    );
    expect(names).toContain('new.person@example.com');
    expect(names).not.toContain('someone@elsewhere.test');
    expect(names).not.toContain('other@example.com');
    expect(names).not.toContain('third@example.com');
  });

  it('refuses an administrator of another organisation through a connection', async () => {
    await call('POST', '/api/organizations', tokens.super, { name: 'Other Org' });
    const other = (await json(call('GET', '/api/organizations', tokens.super))).find(
      (o: { name: string }) => o.name === 'Other Org',
    );
    const { id } = await json(
      call('POST', '/api/sso/connections', tokens.super, {
        ...FORM,
        organizationId: other.id,
        allowedEmailDomains: '',
      }),
    );
    expect((await signInAtProvider(id, ADMIN.monitor)).headers.get('location')).toBe(
      `${CONSOLE_ORIGIN}/?sso=error`,
    );
    expect((await signInAtProvider(id, ADMIN.super)).headers.get('location')).toBe(
      `${CONSOLE_ORIGIN}/?sso=success`,
    );
  });
});
