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

describe('collectAllPages with concurrency', () => {
  // Later pages answer sooner, so the order of arrival is not the service order.
  const slowFirst = (page: number, size: number): Promise<Page<number>> =>
    new Promise((resolve) => setTimeout(resolve, 40 - page * 3)).then(() => fetchRows(page, size));

  it('asks each page once, at most four at a time, and returns the rows in service order', async () => {
    const asked = serveList(1000, { applied: 100 });
    let open = 0;
    let most = 0;
    const counted = async (page: number, size: number): Promise<Page<number>> => {
      most = Math.max(most, ++open);
      try {
        return await slowFirst(page, size);
      } finally {
        open--;
      }
    };
    const progress: number[] = [];
    const rows = await collectAllPages(counted, 200, {
      concurrency: 4,
      onProgress: (loaded, total) => progress.push(loaded / total),
    });
    expect(rows).toEqual(Array.from({ length: 1000 }, (_, i) => i));
    expect(asked.map(([p]) => p!).sort((a, b) => a - b)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    expect(most).toBe(4);
    expect(progress).toEqual([0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1]);
  });

  it('hands on the rows in service order as soon as they continue the list, and never past an empty page', async () => {
    for (const [emptyFrom, expected] of [
      [undefined, 1000],
      [4, 300],
    ] as const) {
      serveList(1000, { applied: 100, emptyFrom });
      const handed: number[][] = [];
      const rows = await collectAllPages(slowFirst, 100, {
        concurrency: 4,
        onRows: (items) => handed.push([...items]),
      });
      expect(rows).toEqual(Array.from({ length: expected }, (_, i) => i));
      expect(handed.flat()).toEqual(rows);
      expect(handed.every((items) => items.length === 100)).toBe(true);
    }
  });

  it('fails with a failing page’s error and asks for nothing more', async () => {
    const asked = serveList(1000, { applied: 100 });
    const failingThird = (page: number, size: number): Promise<Page<number>> =>
      page === 3 ? callJson('/api/broken', { fallback: 'Failed.' }) : slowFirst(page, size);
    await expect(collectAllPages(failingThird, 100, { concurrency: 2 })).rejects.toThrow('Page 2 failed.');
    expect(asked.length).toBeLessThan(10);
  });
});
