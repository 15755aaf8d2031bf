import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { RecordingsList } from './RecordingsList';
import type { Recording } from './types';

const server = startServiceServer();

const rec = (i: number): Recording => ({
  id: `r${i}`,
  startedUtc: new Date(Date.UTC(2026, 2, 1, 0, 0, 0) - i * 60_000).toISOString(),
  durationSeconds: 300,
  sizeBytes: 1024,
  kind: i === 0 ? 'OnDemand' : 'Scheduled',
});

/** A machine whose recordings the handlers page through; tests change `store` to mimic deletions. */
function serve(store: { all: Recording[] }) {
  const pages: number[] = [];
  server.use(
    http.get(api('/api/data-retention'), () => HttpResponse.json({}, { status: 500 })),
    http.get(api('/api/media-archive/status'), () => HttpResponse.json({}, { status: 500 })),
    http.get(api('/api/vms/vm1/recordings/page'), ({ request }) => {
      const page = Number(new URL(request.url).searchParams.get('page'));
      pages.push(page);
      return HttpResponse.json({
        items: store.all.slice((page - 1) * 100, page * 100),
        totalCount: store.all.length,
      });
    }),
  );
  return pages;
}

const withDelete = {
  access: { capabilities: { has: (c: string) => c === 'DeleteRecordings', loaded: true } },
};

describe('recordings list', () => {
  it('after deleting the last recording of the last page, shows the new last page', async () => {
    const store = { all: Array.from({ length: 201 }, (_, i) => rec(i)) };
    const pages = serve(store);
    server.use(
      http.delete(api('/api/recordings/r200'), () => {
        store.all = store.all.slice(0, 200);
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const user = userEvent.setup();
    renderInFrame(<RecordingsList vmId="vm1" employee="Zer Ere" />, withDelete);
    await user.click((await screen.findAllByRole('button', { name: 'Page 3' }))[0]!);
    await screen.findAllByText(/201–201 of 201 recordings/);
    const row = screen.getAllByRole('button', { name: /^Delete recording from/ });
    expect(row).toHaveLength(1);
    await user.click(row[0]!);
    const dialog = await screen.findByRole('alertdialog');
    await user.click(within(dialog).getByRole('button', { name: 'Delete recording' }));
    await screen.findAllByText(/101–200 of 200 recordings/);
    expect(pages.slice(-2)).toEqual([3, 2]);
    expect(screen.getByText('Recording deleted · 1.0 KB freed.')).toBeInTheDocument();
  });

  it('answers a changed selection in the dialog and drops ticked rows that are gone', async () => {
    const store = { all: [rec(0), rec(1), rec(2)] };
    serve(store);
    server.use(
      http.post(api('/api/recordings/delete-preview'), () =>
        HttpResponse.json({ count: 2, bytes: 2048, asOfUtc: '2026-03-01T00:00:00Z' }),
      ),
      http.post(api('/api/recordings/bulk-delete'), () => {
        store.all = [rec(0), rec(2)];
        return HttpResponse.json(
          { outcome: 'SelectionChanged', count: 1, message: 'Changed meanwhile.' },
          { status: 409 },
        );
      }),
    );
    const user = userEvent.setup();
    renderInFrame(<RecordingsList vmId="vm1" employee="Zer Ere" />, withDelete);
    const boxes = await screen.findAllByRole('checkbox', { name: /^Select recording from/ });
    await user.click(boxes[0]!);
    await user.click(boxes[1]!);
    expect(screen.getByText('2 recordings selected')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Delete selected' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete 2 selected recordings' });
    await user.click(within(dialog).getByRole('button', { name: 'Delete 2 recordings' }));
    await within(dialog).findByText('Changed meanwhile.');
    // r1 is gone after the reload, so only r0 stays ticked.
    await screen.findByText('1 recording selected');
  });

  // One real poll interval (2 s) passes between the banner's first and second read.
  it('runs a large deletion as a job: typed count, banner, finish notice', { timeout: 20_000 }, async () => {
    const store = { all: Array.from({ length: 30 }, (_, i) => rec(i)) };
    serve(store);
    let reads = 0;
    server.use(
      http.post(api('/api/recordings/delete-preview'), () =>
        HttpResponse.json({ count: 201, bytes: 4096, asOfUtc: '2026-03-01T00:00:00Z' }),
      ),
      http.post(api('/api/recordings/bulk-delete'), async ({ request }) => {
        expect(await request.json()).toMatchObject({
          vmId: 'vm1',
          scope: 'all recordings for Zer Ere',
          expectedCount: 201,
        });
        return HttpResponse.json({ outcome: 'Queued', count: 201, jobId: 'job1' });
      }),
      http.get(api('/api/data-retention/jobs/job1'), () => {
        reads += 1;
        if (reads === 1) store.all = [];
        const done = reads > 1;
        return HttpResponse.json({
          id: 'job1',
          status: done ? 'Completed' : 'Running',
          processedItems: done ? 201 : 50,
          totalItems: 201,
          bytesFreed: done ? 4096 : 1024,
          scopeLabel: 'all recordings for Zer Ere',
          error: null,
        });
      }),
    );
    const user = userEvent.setup();
    renderInFrame(<RecordingsList vmId="vm1" employee="Zer Ere" />, withDelete);
    await user.click(await screen.findByRole('button', { name: 'Delete all for employee' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete all recordings for Zer Ere' });
    expect(dialog.textContent).toMatch(/deleted in the background/);
    const confirm = within(dialog).getByRole('button', { name: 'Delete 201 recordings' });
    expect(confirm).toBeDisabled();
    await user.type(within(dialog).getByRole('textbox'), ' 201 ');
    await user.click(confirm);
    await screen.findByText('· all recordings for Zer Ere · 50 of 201 · 1.0 KB freed');
    expect(screen.getByRole('progressbar', { name: 'Deletion progress' })).toHaveAttribute(
      'aria-valuenow',
      '25',
    );
    await screen.findByText('Deleted 201 recordings · 4.0 KB freed.', undefined, { timeout: 8000 });
    await screen.findByText('No recordings yet');
    expect(screen.queryByRole('progressbar')).toBeNull();
  });

  it('without the permission offers no selection, deletion or Save & Clear', async () => {
    serve({ all: [rec(0), rec(1)] });
    renderInFrame(<RecordingsList vmId="vm1" employee="" />);
    await screen.findAllByRole('button', { name: /^Play/ });
    expect(screen.queryAllByRole('checkbox')).toHaveLength(0);
    for (const name of [/^Delete/, /Save & Clear/]) expect(screen.queryByRole('button', { name })).toBeNull();
    expect(screen.getByRole('region', { name: 'Screen recordings of this employee' })).toBeInTheDocument();
    await waitFor(() => expect(screen.getByText(/SCREEN RECORDINGS · 2 · 2.0 KB/)).toBeInTheDocument());
  });
});
