import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { getAccessToken, request, setAccessToken, setSessionExpiredHandler } from './client';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();

/** A protected endpoint that accepts only `token`, plus a refresh endpoint handing it out. */
function protectedWithRefresh(token: string, refreshStatus = 200): { refreshes: () => number } {
  let refreshes = 0;
  server.use(
    http.get(api('/api/thing'), ({ request: req }) =>
      req.headers.get('Authorization') === `Bearer ${token}`
        ? HttpResponse.json({ ok: true })
        : new HttpResponse(null, { status: 401 }),
    ),
    http.post(api('/api/auth/refresh'), async () => {
      refreshes++;
      await new Promise((r) => setTimeout(r, 10));
      return refreshStatus === 200
        ? HttpResponse.json({ accessToken: token })
        : new HttpResponse(null, { status: refreshStatus });
    }),
  );
  return { refreshes: () => refreshes };
}

describe('request headers', () => {
  it('sends the client header (replacing the caller’s), the bearer token and cookies', async () => {
    let seen: Request | undefined;
    server.use(
      http.post(api('/api/echo'), ({ request: req }) => {
        seen = req;
        return HttpResponse.json({});
      }),
    );
    setAccessToken('tok-1');
    await request('/api/echo', {
      method: 'POST',
      headers: { 'X-Orvalis-Client': 'spoofed' },
      body: JSON.stringify({ a: 1 }),
    });
    expect(seen?.headers.get('X-Orvalis-Client')).toBe('admin-web (web)');
    expect(seen?.headers.get('Authorization')).toBe('Bearer tok-1');
    expect(seen?.headers.get('Content-Type')).toBe('application/json');
    expect(seen?.credentials).toBe('include');
  });

  it.each([
    ['no body', undefined, undefined, null],
    ['a JSON body with the caller’s type', '{}', 'text/plain', 'text/plain'],
  ])('content type with %s', async (_label, body, given, expected) => {
    let type: string | null = 'unset';
    server.use(
      http.post(api('/api/echo'), ({ request: req }) => {
        type = req.headers.get('Content-Type');
        return HttpResponse.json({});
      }),
    );
    await request('/api/echo', {
      method: 'POST',
      body,
      headers: given ? { 'Content-Type': given } : undefined,
    });
    expect(type).toBe(expected);
  });

  it('lets a multipart upload keep the platform’s boundary type', async () => {
    let type: string | null = null;
    server.use(
      http.post(api('/api/upload'), ({ request: req }) => {
        type = req.headers.get('Content-Type');
        return HttpResponse.json({});
      }),
    );
    const form = new FormData();
    form.append('file', new Blob(['x']), 'a.txt');
    await request('/api/upload', { method: 'POST', body: form });
    expect(type).toMatch(/^multipart\/form-data; boundary=/);
  });

  it('sends no Authorization header without a token', async () => {
    let auth: string | null = 'unset';
    server.use(
      http.get(api('/api/x'), ({ request: req }) => {
        auth = req.headers.get('Authorization');
        return HttpResponse.json({});
      }),
    );
    await request('/api/x');
    expect(auth).toBeNull();
  });
});

describe('401 handling', () => {
  it('refreshes once and retries with the new token', async () => {
    const { refreshes } = protectedWithRefresh('fresh');
    const res = await request('/api/thing');
    expect(res.status).toBe(200);
    expect(refreshes()).toBe(1);
    expect(getAccessToken()).toBe('fresh');
  });

  it('shares one refresh among concurrent 401s, each retrying on its own', async () => {
    const { refreshes } = protectedWithRefresh('fresh');
    let calls = 0;
    server.events.on('request:start', ({ request: req }) => {
      if (req.url.endsWith('/api/thing')) calls++;
    });
    const results = await Promise.all([request('/api/thing'), request('/api/thing'), request('/api/thing')]);
    server.events.removeAllListeners();
    expect(results.map((r) => r.status)).toEqual([200, 200, 200]);
    expect(refreshes()).toBe(1);
    expect(calls).toBe(6);
  });

  it('returns a second 401 after a successful refresh without calling the expiry handler', async () => {
    let refreshes = 0;
    server.use(
      http.get(api('/api/thing'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => {
        refreshes++;
        return HttpResponse.json({ accessToken: 'fresh' });
      }),
    );
    const expired = vi.fn();
    setSessionExpiredHandler(expired);
    const res = await request('/api/thing');
    expect(res.status).toBe(401);
    expect(refreshes).toBe(1);
    expect(expired).not.toHaveBeenCalled();
  });

  it('calls the expiry handler once when a shared refresh is refused, and clears the token', async () => {
    protectedWithRefresh('never', 401);
    setAccessToken('stale');
    const expired = vi.fn();
    setSessionExpiredHandler(expired);
    const results = await Promise.all([request('/api/thing'), request('/api/thing')]);
    expect(results.map((r) => r.status)).toEqual([401, 401]);
    expect(expired).toHaveBeenCalledTimes(1);
    expect(getAccessToken()).toBeNull();
  });

  it('starts a new refresh for a 401 after the previous one settled', async () => {
    const { refreshes } = protectedWithRefresh('fresh');
    await request('/api/thing');
    setAccessToken('stale-again');
    await request('/api/thing');
    expect(refreshes()).toBe(2);
  });

  it('never refreshes the refresh call itself', async () => {
    let refreshes = 0;
    server.use(
      http.post(api('/api/auth/refresh'), () => {
        refreshes++;
        return new HttpResponse(null, { status: 401 });
      }),
    );
    const expired = vi.fn();
    setSessionExpiredHandler(expired);
    const res = await request('/api/auth/refresh', { method: 'POST' });
    expect(res.status).toBe(401);
    expect(refreshes).toBe(1);
    expect(expired).not.toHaveBeenCalled();
  });

  it('rejects the request when the network fails during the refresh', async () => {
    server.use(
      http.get(api('/api/thing'), () => new HttpResponse(null, { status: 401 })),
      http.post(api('/api/auth/refresh'), () => HttpResponse.error()),
    );
    await expect(request('/api/thing')).rejects.toThrow();
  });

  it('runs the refresh inside the cross-window lock where Web Locks exist', async () => {
    protectedWithRefresh('fresh');
    const names: string[] = [];
    const locks = {
      request: vi.fn((name: string, opts: { mode: string }, cb: () => Promise<unknown>) => {
        names.push(`${name}:${opts.mode}`);
        return cb();
      }),
    };
    vi.stubGlobal('navigator', { ...navigator, locks });
    try {
      await Promise.all([request('/api/thing'), request('/api/thing')]);
    } finally {
      vi.unstubAllGlobals();
    }
    expect(names).toEqual(['kendrow-refresh-token:exclusive']);
  });
});
