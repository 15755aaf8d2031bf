import { describe, expect, it } from 'vitest';
import { request } from 'node:http';
import WebSocket from 'ws';
import { CONSOLE_ORIGIN, PASSWORD, postJson, startServer, useTestServer, json } from '../testing/server.ts';

const { server } = useTestServer({
  allowedOrigins: ['orvalis://app', CONSOLE_ORIGIN],
  allowedHosts: ['127.0.0.1', 'localhost', 'service.orvalis.example'],
});

/** A request with a Host header of our choosing (fetch always sends the address's own). */
function withHost(
  method: string,
  path: string,
  host: string,
  body?: object,
): Promise<{ status: number; body: string }> {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const payload = body ? JSON.stringify(body) : undefined;
    const req = request(
      {
        host: '127.0.0.1',
        port,
        method,
        path,
        headers: {
          host,
          origin: `http://${host}`,
          ...(payload
            ? { 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) }
            : {}),
        },
      },
      (res) => {
        let text = '';
        res.on('data', (d) => (text += d));
        res.on('end', () => resolve({ status: res.statusCode!, body: text }));
      },
    );
    req.on('error', reject);
    req.end(payload);
  });
}

describe('host names', () => {
  it.each([
    ['evil.example:5500', 421],
    ['EVIL.EXAMPLE', 421],
    ['127.0.0.1.evil.example', 421],
    ['localhost.evil.example:80', 421],
    ['localhost', 200],
    ['127.0.0.1:5500', 200],
    ['Service.Orvalis.Example:443', 200],
  ])('answers Host %s with %i', async (host, status) => {
    const res = await withHost('GET', '/__sim/accounts', host);
    expect(res.status).toBe(status);
    if (status === 421) expect(JSON.parse(res.body).code).toBe('host_not_allowed');
  });

  it('refuses a sign-in and a hub socket under a rebound name, whatever Origin says', async () => {
    const login = await withHost('POST', '/api/auth/login', 'evil.example:5500', {
      email: 'mara.quill@orvalis.test',
      password: PASSWORD,
    });
    expect(login.status).toBe(421);
    const ws = new WebSocket(`${server.url.replace('http', 'ws')}/hubs/monitor?id=x&access_token=y`, {
      headers: { host: 'evil.example:5500' },
      origin: 'http://evil.example:5500',
    });
    expect(
      await new Promise<number>((resolve) =>
        ws.once('unexpected-response', (_req, res) => resolve(res.statusCode!)),
      ),
    ).toBe(421);
  });
});

describe('cross-origin calls', () => {
  it.each(['orvalis://app', CONSOLE_ORIGIN])('lets %s call with credentials', async (origin) => {
    const pre = await fetch(`${server.url}/api/auth/login`, {
      method: 'OPTIONS',
      headers: {
        origin,
        'access-control-request-method': 'POST',
        'access-control-request-headers': 'content-type,x-orvalis-client',
      },
    });
    expect(pre.status).toBeLessThan(300);
    expect(pre.headers.get('access-control-allow-origin')).toBe(origin);
    expect(pre.headers.get('access-control-allow-credentials')).toBe('true');
    expect(pre.headers.get('access-control-allow-headers')?.toLowerCase()).toContain('x-orvalis-client');

    const res = await postJson(
      `${server.url}/api/auth/login`,
      { email: 'mara.quill@orvalis.test', password: PASSWORD },
      { origin },
    );
    expect(res.status).toBe(200);
    expect(res.headers.get('access-control-allow-origin')).toBe(origin);
    expect(res.headers.get('access-control-allow-credentials')).toBe('true');
  });

  it.each(['https://evil.example', 'null', 'http://127.0.0.1:5999'])(
    'refuses %s without CORS headers',
    async (origin) => {
      const res = await fetch(`${server.url}/api/auth/refresh`, { method: 'POST', headers: { origin } });
      expect(res.status).toBe(403);
      expect(res.headers.get('access-control-allow-origin')).toBeNull();
      expect((await json(res)).code).toBe('origin_not_allowed');
    },
  );

  it('answers unknown paths and bad JSON with the JSON error body', async () => {
    const missing = await fetch(`${server.url}/api/nothing-here`);
    expect(missing.status).toBe(404);
    expect(await json(missing)).toEqual({ message: 'Not found.', error: 'Not Found', code: 'not_found' });
    const bad = await fetch(`${server.url}/api/auth/login`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: '{"email":',
    });
    expect(bad.status).toBe(400);
    expect((await json(bad)).message).toBe('The request body is not valid JSON.');
  });
});

describe('control API', () => {
  it('is refused unless switched on', async () => {
    const off = await startServer({ control: false });
    try {
      for (const [method, path] of [
        ['GET', '/__sim/accounts'],
        ['POST', '/__sim/reset'],
        ['POST', '/__sim/hub/drop'],
      ] as const) {
        const res = await fetch(`${off.url}${path}`, { method });
        expect(res.status).toBe(403);
        expect((await json(res)).code).toBe('control_disabled');
      }
    } finally {
      await off.close();
    }
  });

  it('lists the demo sign-ins with a TOTP secret where one is set', async () => {
    const accounts = await json(fetch(`${server.url}/__sim/accounts`));
    expect(accounts).toContainEqual({
      email: 'mara.quill@orvalis.test',
      kind: 'admin',
      role: 'SuperAdministrator',
      status: 'Active',
      password: PASSWORD,
    });
    expect(
      accounts.find((a: { email: string }) => a.email === 'theo.brandt@orvalis.test').totpSecret,
    ).toMatch(/^[A-Z2-7]{32}$/);
    expect(
      new Set(
        accounts
          .filter((a: { kind: string }) => a.kind === 'employee')
          .map((a: { status: string }) => a.status),
      ),
    ).toEqual(new Set(['Active', 'PendingApproval', 'Disabled', 'Rejected']));
  });

  it('reset brings back the demo estate after changes', async () => {
    await postJson(`${server.url}/api/employee/auth/register`, {
      email: 'temp@orvalis.test',
      password: 'twelve-chars-ok',
      displayName: 'Temp',
      vmCode: 'VM-0001',
    });
    expect(
      server.ctx.db
        .prepare("SELECT COUNT(*) AS n FROM employee_accounts WHERE email = 'temp@orvalis.test'")
        .get(),
    ).toEqual({ n: 1 });
    expect((await postJson(`${server.url}/__sim/reset`)).status).toBe(204);
    expect(
      server.ctx.db
        .prepare("SELECT COUNT(*) AS n FROM employee_accounts WHERE email = 'temp@orvalis.test'")
        .get(),
    ).toEqual({ n: 0 });
    expect(
      (
        await postJson(`${server.url}/api/auth/login`, {
          email: 'mara.quill@orvalis.test',
          password: PASSWORD,
        })
      ).status,
    ).toBe(200);
  });

  it('validates what it is given', async () => {
    expect((await postJson(`${server.url}/__sim/vms/no-such-vm/status`, { status: 'Online' })).status).toBe(
      404,
    );
    expect((await postJson(`${server.url}/__sim/breaks`, { vmId: 'x', kind: 'Lunch' })).status).toBe(400);
    expect((await postJson(`${server.url}/__sim/fail`, { path: '/api/vms', status: 200 })).status).toBe(400);
  });
});

describe('request bodies', () => {
  const credentials = { email: 'mara.quill@orvalis.test', password: PASSWORD };
  const form = new URLSearchParams(credentials).toString();
  it.each([
    ['/api/auth/login', 'application/x-www-form-urlencoded', 415, form],
    ['/api/auth/login', 'text/plain', 415, JSON.stringify(credentials)],
    ['/api/auth/login', 'text/plain;charset=UTF-8', 415, JSON.stringify(credentials)],
    ['/api/auth/login', 'multipart/form-data; boundary=x', 415, '--x--'],
    ['/api/employee/auth/login', 'application/x-www-form-urlencoded', 415, form],
    ['/api/auth/login', 'application/json', 200, JSON.stringify(credentials)],
    ['/api/auth/login', 'application/json; charset=utf-8', 200, JSON.stringify(credentials)],
  ])('POST %s as %s answers %i', async (path, type, status, body) => {
    const res = await fetch(`${server.url}${path}`, {
      method: 'POST',
      headers: { 'content-type': type },
      body,
    });
    expect(res.status).toBe(status);
    if (status === 415) expect((await json(res)).code).toBe('unsupported_media_type');
  });

  it('reads no body sent without a content type', async () => {
    const res = await fetch(`${server.url}/api/auth/login`, {
      method: 'POST',
      body: new Blob([JSON.stringify(credentials)]),
    });
    expect(res.status).toBeGreaterThanOrEqual(400);
    expect(res.status).toBeLessThan(500);
  });
});
