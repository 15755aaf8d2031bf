import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { sendUnloadSafe } from './beacon';
import { fetchBytes, fetchObjectUrl } from './binary';
import { callJson, callOptionalJson, callVoid } from './call';
import { employeeCallJson, setEmployeeToken } from './employeeClient';
import { ApiError } from './errors';
import { api, startServiceServer } from '../test/serviceServer';
import { setAccessToken } from './token';

const server = startServiceServer();

describe('thin operations', () => {
  it('serialises the body as JSON and returns the parsed answer', async () => {
    let body: unknown;
    server.use(
      http.put(api('/api/things/7'), async ({ request }) => {
        body = await request.json();
        return HttpResponse.json({ id: 7, saved: true });
      }),
    );
    const result = await callJson('/api/things/7', { method: 'PUT', body: { name: 'a' }, fallback: 'F' });
    expect(body).toEqual({ name: 'a' });
    expect(result).toEqual({ id: 7, saved: true });
  });

  it('raises a plain error, or an ApiError when asked, with the service text', async () => {
    server.use(
      http.delete(api('/api/things/7'), () =>
        HttpResponse.json({ message: 'In use.', code: 'in_use' }, { status: 409 }),
      ),
    );
    const plain = callVoid('/api/things/7', { method: 'DELETE', fallback: 'F' });
    await expect(plain).rejects.toThrow('In use.');
    await expect(plain).rejects.not.toBeInstanceOf(ApiError);
    await expect(
      callVoid('/api/things/7', { method: 'DELETE', fallback: 'F', errors: 'api' }),
    ).rejects.toMatchObject({ status: 409, code: 'in_use', message: 'In use.' });
  });

  it.each([
    ['empty 200 reads as null', () => new HttpResponse('', { status: 200 }), null],
    ['a body is parsed', () => HttpResponse.json({ a: 1 }), { a: 1 }],
  ])('%s', async (_label, reply, expected) => {
    server.use(http.get(api('/api/maybe'), reply));
    expect(await callOptionalJson('/api/maybe', { fallback: 'F' })).toEqual(expected);
  });

  it('treats a 404 as an error where absence is not expected', async () => {
    server.use(http.get(api('/api/maybe'), () => new HttpResponse(null, { status: 404 })));
    await expect(callOptionalJson('/api/maybe', { fallback: 'Not there.' })).rejects.toThrow('Not there.');
  });
});

describe('bodies, the same through both clients', () => {
  const clients = [
    ['administrator', callJson],
    ['employee', employeeCallJson],
  ] as const;
  const bodies: [string, unknown, string, string | null][] = [
    ['an object as JSON', { a: 1 }, '{"a":1}', 'application/json'],
    ['a string as it is', '{"b":2}', '{"b":2}', 'application/json'],
    [
      'a Blob as its bytes and type',
      new Blob(['PNG bytes'], { type: 'image/png' }),
      'PNG bytes',
      'image/png',
    ],
    ['raw bytes as they are', new TextEncoder().encode('raw'), 'raw', null],
  ];

  it.each(clients.flatMap(([client, call]) => bodies.map((b) => [client, ...b, call] as const)))(
    '%s client sends %s',
    async (_client, _label, body, text, type, call) => {
      let seen: { text: string; type: string | null } | undefined;
      server.use(
        http.post(api('/api/things'), async ({ request }) => {
          seen = { text: await request.text(), type: request.headers.get('Content-Type') };
          return HttpResponse.json({});
        }),
      );
      setEmployeeToken('emp-1');
      await call('/api/things', { method: 'POST', body, fallback: 'F' });
      setEmployeeToken(null);
      expect(seen).toEqual({ text, type });
    },
  );
});

describe('binary reads', () => {
  it('returns raw bytes and object URLs of the content', async () => {
    server.use(http.get(api('/api/media/1'), () => new HttpResponse(new Uint8Array([1, 2, 3]))));
    expect([...new Uint8Array(await fetchBytes('/api/media/1', 'F'))]).toEqual([1, 2, 3]);
    const url = await fetchObjectUrl('/api/media/1', 'F');
    expect(url).toMatch(/^blob:/);
    URL.revokeObjectURL(url);
  });

  it('fails with the service text instead of handing out an error page as content', async () => {
    server.use(http.get(api('/api/media/2'), () => HttpResponse.json({ error: 'Gone.' }, { status: 410 })));
    await expect(fetchBytes('/api/media/2', 'Download failed.')).rejects.toThrow('Gone.');
  });
});

it('sends the unload-safe POST with keep-alive, the token, and no client header or cookies', async () => {
  const seen = new Promise<Request>((resolve) => {
    server.use(
      http.post(api('/api/sessions/s1/stop'), ({ request }) => {
        resolve(request);
        return HttpResponse.error();
      }),
    );
  });
  setAccessToken('tok');
  sendUnloadSafe('/api/sessions/s1/stop', { reason: 'closed' });
  const req = await seen;
  expect(req.headers.get('Authorization')).toBe('Bearer tok');
  expect(req.headers.get('Content-Type')).toBe('application/json');
  expect(req.headers.get('X-Orvalis-Client')).toBeNull();
  expect(req.credentials).toBe('omit');
  expect(req.keepalive).toBe(true);
  expect(await req.json()).toEqual({ reason: 'closed' });
});
