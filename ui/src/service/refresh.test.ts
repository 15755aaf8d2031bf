import { http, HttpResponse } from 'msw';
import { afterEach, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

/** An exclusive lock manager shared by every "window" of the test, granting in request order. */
function sharedLocks(): LockManager {
  const tails = new Map<string, Promise<unknown>>();
  return {
    request: (name: string, _opts: unknown, cb: () => Promise<unknown>) => {
      const run = (tails.get(name) ?? Promise.resolve()).then(() => cb());
      tails.set(
        name,
        run.catch(() => undefined),
      );
      return run;
    },
  } as unknown as LockManager;
}

it('serialises refresh calls of two windows that meet 401 together', async () => {
  let active = 0;
  let overlapped = false;
  let refreshes = 0;
  server.use(
    http.post(api('/api/auth/refresh'), async () => {
      active++;
      refreshes++;
      overlapped ||= active > 1;
      await new Promise((r) => setTimeout(r, 20));
      active--;
      return HttpResponse.json({ accessToken: `t${refreshes}` });
    }),
  );
  vi.stubGlobal('navigator', { ...navigator, locks: sharedLocks() });
  // Each window loads the UI afresh: two separate module instances of the refresh.
  const windowA = await import('./refresh');
  vi.resetModules();
  const windowB = await import('./refresh');
  expect(windowA).not.toBe(windowB);
  const results = await Promise.all([windowA.refreshAccessToken(), windowB.refreshAccessToken()]);
  expect(results).toEqual([true, true]);
  expect(refreshes).toBe(2);
  expect(overlapped).toBe(false);
});
