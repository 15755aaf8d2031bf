import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { ScreenshotsList } from './ScreenshotsList';
import type { Screenshot } from './types';

const server = startServiceServer();

const shot = (i: number): Screenshot => ({
  id: `s${i}`,
  capturedUtc: new Date(2026, 2, 2, 12, 0, 0, 0 - i * 1000).toISOString(),
  screenshotRef: `ref-${i}`,
  category: 'Productive',
  applicationName: 'Code',
  taskLabel: `Task ${i}`,
  windowTitle: `Window ${i}`,
  url: '',
});

const made: string[] = [];
const revoked: string[] = [];
beforeEach(() => {
  let n = 0;
  URL.createObjectURL = vi.fn(() => {
    const url = `blob:test/${++n}`;
    made.push(url);
    return url;
  });
  URL.revokeObjectURL = vi.fn((url: string) => void revoked.push(url));
});
afterEach(() => {
  made.length = 0;
  revoked.length = 0;
});

function serve(all: Screenshot[]) {
  const pages: number[] = [];
  server.use(
    http.get(api('/api/data-retention'), () => HttpResponse.json({}, { status: 500 })),
    http.get(api('/api/media-archive/status'), () => HttpResponse.json({}, { status: 500 })),
    http.get(api('/api/vms/vm1/screenshots/page'), ({ request }) => {
      const page = Number(new URL(request.url).searchParams.get('page'));
      pages.push(page);
      return HttpResponse.json({ items: all.slice((page - 1) * 100, page * 100), totalCount: all.length });
    }),
    http.get(api('/api/vms/vm1/screenshots/days'), () =>
      HttpResponse.json([{ date: '2026-03-02', count: all.length }]),
    ),
    http.get(
      api('/api/activity/screenshots/:ref'),
      () => new HttpResponse(new Blob(['png']), { status: 200 }),
    ),
  );
  return pages;
}

describe('screenshots list', () => {
  it(
    'steps the viewer by keyboard across a page boundary and releases the images of a page left',
    { timeout: 30_000 },
    async () => {
      const pages = serve(Array.from({ length: 150 }, (_, i) => shot(i)));
      const user = userEvent.setup();
      renderInFrame(<ScreenshotsList vmId="vm1" employee="Zer Ere" />);
      expect(await screen.findByText(/150 screenshots · 100 shown/)).toBeInTheDocument();
      const cards = screen.getAllByRole('button', { name: /^Open screenshot from/ });
      expect(cards).toHaveLength(100);
      await vi.waitFor(() => expect(cards[99]).toBeEnabled(), { timeout: 15_000 });

      await user.click(cards[99]!);
      const viewer = await screen.findByRole('dialog', { name: 'Screenshot viewer' });
      within(viewer).getByText(/· 100 of 150$/);
      await user.keyboard('{ArrowRight}');
      await within(viewer).findByText(/· 101 of 150$/);
      expect(pages.at(-1)).toBe(2);
      within(viewer).getByText('Task 100');
      await vi.waitFor(() => expect(within(viewer).getByRole('img')).toBeInTheDocument());
      // Page 1's images were released when page 2 replaced it.
      expect(revoked.length).toBeGreaterThanOrEqual(100);
      expect(within(viewer).getByRole('button', { name: 'Next' })).toBeEnabled();

      await user.keyboard('{ArrowLeft}');
      await within(viewer).findByText(/· 100 of 150$/);
      expect(pages.at(-1)).toBe(1);
      await user.keyboard('{Escape}');
      expect(screen.queryByRole('dialog', { name: 'Screenshot viewer' })).toBeNull();
    },
  );

  it(
    'hears the arrow keys once a step has left focus on the page, but not in the delete confirmation',
    { timeout: 20_000 },
    async () => {
      serve(Array.from({ length: 3 }, (_, i) => shot(i)));
      const user = userEvent.setup();
      renderInFrame(<ScreenshotsList vmId="vm1" employee="Zer Ere" />, {
        access: { capabilities: { has: (c: string) => c === 'DeleteScreenshots', loaded: true } },
      });
      const cards = await screen.findAllByRole('button', { name: /^Open screenshot from/ });
      await vi.waitFor(() => expect(cards[0]).toBeEnabled());
      await user.click(cards[0]!);
      const viewer = await screen.findByRole('dialog', { name: 'Screenshot viewer' });
      within(viewer).getByText(/· 1 of 3$/);
      // A browser moves focus to the page when the focused step button is disabled (at an end, or while
      // the neighbouring page loads).
      (document.activeElement as HTMLElement).blur();
      expect(document.activeElement).toBe(document.body);
      await user.keyboard('{ArrowRight}');
      await within(viewer).findByText(/· 2 of 3$/);
      await user.keyboard('{ArrowLeft}');
      await within(viewer).findByText(/· 1 of 3$/);

      await user.click(within(viewer).getByRole('button', { name: 'Delete this screenshot' }));
      await screen.findByRole('alertdialog', { name: 'Delete screenshot' });
      await user.keyboard('{ArrowRight}');
      within(viewer).getByText(/· 1 of 3$/);
    },
  );

  it(
    'offers a range deletion only for an active range, with the day as its fact',
    { timeout: 20_000 },
    async () => {
      serve([shot(0), shot(1)]);
      let previewed: unknown = null;
      server.use(
        http.post(api('/api/screenshots/delete-preview'), async ({ request }) => {
          previewed = await request.json();
          return HttpResponse.json({
            count: 2,
            bytes: 0,
            asOfUtc: '2026-03-02T13:00:00Z',
            bytesEstimated: true,
          });
        }),
      );
      const user = userEvent.setup();
      renderInFrame(<ScreenshotsList vmId="vm1" employee="Zer Ere" />, {
        access: { capabilities: { has: (c: string) => c === 'DeleteScreenshots', loaded: true } },
      });
      await screen.findByText('2 screenshots');
      const from = screen.getByLabelText('From');
      await user.type(from, '2026-03-02');
      expect(screen.queryByRole('button', { name: 'Delete this range' })).toBeNull();
      await user.type(screen.getByLabelText('To'), '2026-03-02');
      await user.click(await screen.findByRole('button', { name: 'Delete this range' }));
      const dialog = await screen.findByRole('alertdialog', {
        name: 'Delete screenshots in this date range',
      });
      const day = new Date(2026, 2, 2).toLocaleDateString(undefined, {
        weekday: 'long',
        month: 'long',
        day: 'numeric',
        year: 'numeric',
      });
      expect(within(dialog).getByText(day)).toBeInTheDocument();
      expect(within(dialog).getByText('≈ 0 B')).toBeInTheDocument();
      expect(previewed).toEqual({
        vmId: 'vm1',
        scope: `${day} – ${day}`,
        fromUtc: new Date(2026, 2, 2).toISOString(),
        toUtc: new Date(2026, 2, 3).toISOString(),
      });
    },
  );
});
