import { describe, expect, it } from 'vitest';
import { get } from 'node:http';
import { ADMIN, CONSOLE_ORIGIN, PASSWORD, cookieFrom, useTestServer, json } from '../testing/server.ts';

const { server } = useTestServer({
  allowedOrigins: ['orvalis://app', CONSOLE_ORIGIN],
  consoleOrigin: CONSOLE_ORIGIN,
});

async function start(origin?: string): Promise<string> {
  const connections = await json(fetch(`${server.url}/api/auth/sso/connections`));
  expect(connections).toEqual([{ id: 'sso-demo', displayName: 'Demo Identity Provider' }]);
  const res = await fetch(`${server.url}/api/auth/sso/sso-demo/start`, { headers: origin ? { origin } : {} });
  expect(res.status).toBe(200);
  return (await json(res)).authorizeUrl;
}

function submit(authorizeUrl: string, fields: Record<string, string>): Promise<Response> {
  const url = new URL(authorizeUrl);
  const form = new URLSearchParams({ state: url.searchParams.get('state')!, ...fields });
  return fetch(url.origin + url.pathname, {
    method: 'POST',
    headers: { 'content-type': 'application/x-www-form-urlencoded' },
    body: form.toString(),
    redirect: 'manual',
  });
}

describe('single sign-on', () => {
  it('signs in at the provider page and sends the window back with sso=success and a working refresh cookie', async () => {
    const authorizeUrl = await start('orvalis://app');
    const page = await fetch(authorizeUrl);
    expect(page.status).toBe(200);
    expect(page.headers.get('content-security-policy')).toContain("default-src 'none'");
    expect(await page.text()).toContain('Demo Identity Provider');

    const wrong = await submit(authorizeUrl, {
      email: ADMIN.super,
      password: 'wrong-password',
      action: 'signin',
    });
    expect(wrong.status).toBe(200);
    expect(await wrong.text()).toContain('Invalid email or password.');

    const ok = await submit(authorizeUrl, { email: ADMIN.super, password: PASSWORD, action: 'signin' });
    expect(ok.status).toBe(303);
    expect(ok.headers.get('location')).toBe('orvalis://app/?sso=success');
    const cookie = cookieFrom(ok, 'orvalis_refresh')!.pair;
    const refreshed = await fetch(`${server.url}/api/auth/refresh`, { method: 'POST', headers: { cookie } });
    expect(refreshed.status).toBe(200);

    // The state is spent.
    expect(
      (await submit(authorizeUrl, { email: ADMIN.super, password: PASSWORD, action: 'signin' })).status,
    ).toBe(400);
  });

  it('returns sso=error on cancel and for a disabled account, to the console origin when the caller is unknown', async () => {
    const cancelled = await submit(await start(), { action: 'cancel' });
    expect(cancelled.headers.get('location')).toBe(`${CONSOLE_ORIGIN}/?sso=error`);
    const disabled = await submit(await start(CONSOLE_ORIGIN), {
      email: ADMIN.disabled,
      password: PASSWORD,
      action: 'signin',
    });
    expect(disabled.headers.get('location')).toBe(`${CONSOLE_ORIGIN}/?sso=error`);
    expect(cookieFrom(disabled, 'orvalis_refresh')).toBeNull();
  });

  it('answers 404 for an unknown provider and escapes what it echoes', async () => {
    const res = await fetch(`${server.url}/api/auth/sso/nope/start`);
    expect(res.status).toBe(404);
    const page = await submit(await start(), {
      email: '"><script>x</script>',
      password: 'x',
      action: 'signin',
    });
    const html = await page.text();
    expect(html).not.toContain('<script>x</script>');
    expect(html).toContain('&lt;script&gt;');
  });

  it('builds the provider address from the configured service origin, not from the Host of the request', async () => {
    const { port } = new URL(server.url);
    const body = await new Promise<string>((resolve, reject) => {
      get(
        {
          host: '127.0.0.1',
          port,
          path: '/api/auth/sso/sso-demo/start',
          headers: { host: `localhost:${port}` },
        },
        (res) => {
          let text = '';
          res.on('data', (d) => (text += d));
          res.on('end', () => resolve(text));
        },
      ).on('error', reject);
    });
    expect(JSON.parse(body).authorizeUrl).toMatch(
      new RegExp(`^${server.url}/sso/sso-demo/authorize\\?state=`),
    );
  });
});
