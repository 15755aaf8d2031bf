import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { callJson } from './call';
import { collectAllPages, type Page } from './pages';
import { api, startServiceServer } from '../test/serviceServer';

const server = startServiceServer();

/**
 * A list of `total` numbered rows served in pages. `applied` caps the asked size (and is reported);
 * offsets count from the size applied to that request, as a service that takes the asked size would.
 */
function serveList(total: number, opts: { applied?: number; emptyFrom?: number } = {}): number[][] {
  const asked: number[][] = [];
  server.use(
    http.get(api('/api/rows'), ({ request }) => {
      const url = new URL(request.url);
      const page = Number(url.searchParams.get('page'));
      const pageSize = Number(url.searchParams.get('pageSize'));
      asked.push([page, pageSize]);
      const size = opts.applied ? Math.min(opts.applied, pageSize) : pageSize;
      const start = (page - 1) * size;
      const items =
        opts.emptyFrom !== undefined && page >= opts.emptyFrom
          ? []
          : Array.from({ length: Math.max(0, Math.min(size, total - start)) }, (_, i) => start + i);
      return HttpResponse.json({
        items,
        totalCount: total,
        ...(opts.applied ? { pageSize: opts.applied } : {}),
      });
    }),
    http.get(api('/api/broken'), () => HttpResponse.json({ message: 'Page 2 failed.' }, { status: 500 })),
  );
  return asked;
}

const fetchRows = (page: number, pageSize: number): Promise<Page<number>> =>
  callJson(`/api/rows?page=${page}&pageSize=${pageSize}`, { fallback: 'Failed.' });

describe('collectAllPages', () => {
  it('fetches 450 rows with page size 200 as pages 1, 2, 3 in order', async () => {
    const asked = serveList(450);
    const rows = await collectAllPages(fetchRows, 200);
    expect(asked).toEqual([
      [1, 200],
      [2, 200],
      [3, 200],
    ]);
    expect(rows).toEqual(Array.from({ length: 450 }, (_, i) => i));
  });

  it('counts and asks for the later pages with the page size the service applied', async () => {
    const asked = serveList(250, { applied: 100 });
    const rows = await collectAllPages(fetchRows, 200);
    expect(asked).toEqual([
      [1, 200],
      [2, 100],
      [3, 100],
    ]);
    expect(rows).toEqual(Array.from({ length: 250 }, (_, i) => i));
  });

  it('stops at the first empty page', async () => {
    const asked = serveList(450, { emptyFrom: 2 });
    const rows = await collectAllPages(fetchRows, 200);
    expect(asked.map(([p]) => p)).toEqual([1, 2]);
    expect(rows).toHaveLength(200);
  });

  it('fails the whole collection with a failing page’s error', async () => {
    serveList(450);
    const failingSecond = (page: number, size: number): Promise<Page<number>> =>
      page === 2 ? callJson('/api/broken', { fallback: 'Failed.' }) : fetchRows(page, size);
    await expect(collectAllPages(failingSecond, 200)).rejects.toThrow('Page 2 failed.');
  });

  it('fetches one page for an empty list', async () => {
    const asked = serveList(0);
    expect(await collectAllPages(fetchRows, 200)).toEqual([]);
    expect(asked).toHaveLength(1);
  });
});
