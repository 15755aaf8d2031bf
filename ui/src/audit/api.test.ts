import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { auditQueryString, loadActivityScreenshot } from './api';

const server = startServiceServer();

describe('auditQueryString', () => {
  it.each([
    [{}, ''],
    [{ page: 0, pageSize: -1 }, ''],
    [{ page: 2, pageSize: 25 }, '?page=2&pageSize=25'],
    [
      { pageSize: 25, page: 1, search: 'a&b c', eventType: 'StreamStarted', virtualMachineId: 'vm1' },
      '?virtualMachineId=vm1&eventType=StreamStarted&search=a%26b%20c&page=1&pageSize=25',
    ],
    [
      { toUtc: '2026-03-02T00:00:00Z', fromUtc: '2026-03-01T00:00:00Z', actorId: 'a1' },
      '?actorId=a1&fromUtc=2026-03-01T00%3A00%3A00Z&toUtc=2026-03-02T00%3A00%3A00Z',
    ],
    [{ search: '' }, ''],
  ])('%j -> %s', (query, expected) => {
    expect(auditQueryString(query)).toBe(expected);
  });
});

describe('loadActivityScreenshot', () => {
  // Every read is recorded wherever it lands, so a ref that escapes its segment shows up here.
  function recordReads(): { path: string; search: string }[] {
    const seen: { path: string; search: string }[] = [];
    server.use(
      http.get(api('/*'), ({ request }) => {
        const url = new URL(request.url);
        seen.push({ path: url.pathname, search: url.search });
        return new HttpResponse('png', { headers: { 'content-type': 'image/png' } });
      }),
    );
    return seen;
  }

  it.each([
    ['plain', 'shot-1.png', '/api/activity/screenshots/shot-1.png'],
    ['slash', '../../administrators/me', '/api/activity/screenshots/..%2F..%2Fadministrators%2Fme'],
    ['query', 'a?pageSize=1', '/api/activity/screenshots/a%3FpageSize%3D1'],
    ['fragment', 'a#b', '/api/activity/screenshots/a%23b'],
    ['dots inside', 'a..b', '/api/activity/screenshots/a..b'],
  ])('keeps a %s ref inside its one path segment', async (_label, ref, expected) => {
    const seen = recordReads();
    const shot = await loadActivityScreenshot(ref);
    expect(await shot.text()).toBe('png');
    expect(seen).toEqual([{ path: expected, search: '' }]);
  });

  it.each(['..', '.', '%2e%2E', ''])('refuses the ref %j without sending anything', async (ref) => {
    const seen = recordReads();
    await expect(loadActivityScreenshot(ref)).rejects.toThrow();
    expect(seen).toEqual([]);
  });
});
