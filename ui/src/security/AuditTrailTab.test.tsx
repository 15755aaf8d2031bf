import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { AuditTrailTab } from './AuditTrailTab';
import { DOWNLOAD_URL_LIFETIME_MS } from '../kit/download';

const server = startServiceServer();

const EVENTS = [
  {
    id: 'e1',
    utcTimestamp: '2026-03-01T21:30:05Z',
    eventType: 'StreamStarted',
    actorId: 'a1111111-aaaa',
    vmId: 'v2222222-bbbb',
    sourceAddress: '10.0.0.5',
    result: 'Success',
  },
  { id: 'e2', utcTimestamp: '2026-03-01T21:29:00Z', actorId: 'zzzzzzzz-unknown', result: 'Denied' },
];

/** Records every list query and answers from `answer`. */
function auditList(answer: (url: URL) => Response | Promise<Response>) {
  const seen: string[] = [];
  server.use(
    http.get(api('/api/audit-events'), ({ request }) => {
      const url = new URL(request.url);
      seen.push(url.search);
      return answer(url);
    }),
  );
  return seen;
}

function renderTab(canExport = true) {
  render(
    <AuditTrailTab
      actorNames={new Map([['a1111111-aaaa', 'Ada Admin']])}
      vmNames={new Map([['v2222222-bbbb', 'ENG-WS-01']])}
      canExport={canExport}
    />,
  );
}

const cells = () =>
  within(screen.getByRole('table', { name: 'Audit events' }))
    .getAllByRole('row')
    .slice(1)
    .map((r) =>
      within(r)
        .getAllByRole('cell')
        .map((c) => c.textContent),
    );

afterEach(() => vi.restoreAllMocks());

describe('Audit Trail tab', { timeout: 20000 }, () => {
  it('shows events with labels, names and short ids, and pages', async () => {
    const seen = auditList(() => HttpResponse.json({ items: EVENTS, totalCount: 60 }));
    const user = userEvent.setup({ delay: null });
    renderTab();
    await screen.findByText('ENG-WS-01');
    expect(cells()).toEqual([
      ['2026-03-01 21:30:05', 'Stream Started', 'Ada Admin', 'ENG-WS-01', '10.0.0.5', 'Success'],
      ['2026-03-01 21:29:00', '—', 'zzzzzzzz', '—', '—', 'Denied'],
    ]);
    expect(screen.getByText('Page 1 of 3 · 60 total')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Previous' })).toBeDisabled();
    await user.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('Page 2 of 3 · 60 total');
    expect(seen).toEqual(['?page=1&pageSize=25', '?page=2&pageSize=25']);
  });

  it('applies the search as typing rests or on Enter, the result chips, the type, the days and Clear, each from page 1', async () => {
    const seen = auditList(() => HttpResponse.json({ items: [], totalCount: 0 }));
    const user = userEvent.setup({ delay: null });
    renderTab();
    expect(await screen.findByText('No audit events match this filter')).toBeVisible();
    expect(screen.getByText('Page 1 of 1 · 0 total')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Previous' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();

    const field = screen.getByRole('textbox', { name: 'Search audit events' });
    await user.type(field, ' 10.0.0.5 ');
    // Once the typing rests, one read for the whole text.
    await vi.waitFor(() => expect(seen.at(-1)).toBe('?search=10.0.0.5&page=1&pageSize=25'));
    expect(seen).toHaveLength(2);
    await user.keyboard('{Enter}');
    expect(seen).toHaveLength(2);

    // Names the table shows are filters the service understands.
    await user.clear(field);
    await user.type(field, 'ada{Enter}');
    await vi.waitFor(() => expect(seen.at(-1)).toBe('?actorId=a1111111-aaaa&page=1&pageSize=25'));
    expect(screen.getByRole('status')).toHaveTextContent('Showing the events of administrator Ada Admin');
    await user.clear(field);
    await user.type(field, 'eng-ws-01{Enter}');
    await vi.waitFor(() => expect(seen.at(-1)).toBe('?virtualMachineId=v2222222-bbbb&page=1&pageSize=25'));

    await user.click(screen.getByRole('button', { name: 'Denied' }));
    expect(field).toHaveValue('denied');
    expect(screen.getByRole('button', { name: 'Denied' })).toHaveAttribute('aria-pressed', 'true');
    await vi.waitFor(() => expect(seen.at(-1)).toBe('?search=denied&page=1&pageSize=25'));

    await user.selectOptions(screen.getByRole('combobox', { name: 'Event type' }), 'Full-Screen Entered');
    await vi.waitFor(() =>
      expect(seen.at(-1)).toBe('?eventType=FullScreenEntered&search=denied&page=1&pageSize=25'),
    );

    fireEvent.change(screen.getByLabelText('From'), { target: { value: '2026-03-01' } });
    fireEvent.change(screen.getByLabelText('To'), { target: { value: '2026-03-02' } });
    await vi.waitFor(() => {
      const query = new URLSearchParams(seen.at(-1));
      expect(query.get('fromUtc')).toBe(new Date(2026, 2, 1).toISOString());
      expect(query.get('toUtc')).toBe(new Date(2026, 2, 3).toISOString());
      expect(query.get('page')).toBe('1');
    });

    await user.click(screen.getByRole('button', { name: 'Clear' }));
    await vi.waitFor(() => expect(seen.at(-1)).toBe('?page=1&pageSize=25'));
    expect(field).toHaveValue('');
    expect(screen.getByLabelText('From')).toHaveValue('');
    expect(screen.getByRole('button', { name: 'Denied' })).toHaveAttribute('aria-pressed', 'false');
  });

  it('discards an answer for an older query', async () => {
    let releaseFirst: () => void = () => {};
    const seen = auditList(async (url) => {
      if (!url.searchParams.get('search')) {
        await new Promise<void>((r) => (releaseFirst = r));
        return HttpResponse.json({ items: EVENTS, totalCount: 2 });
      }
      return HttpResponse.json({ items: [], totalCount: 0 });
    });
    const user = userEvent.setup({ delay: null });
    renderTab();
    await user.click(screen.getByRole('button', { name: 'Failed' }));
    expect(await screen.findByText('No audit events match this filter')).toBeVisible();
    expect(seen).toEqual(['?page=1&pageSize=25', '?search=failed&page=1&pageSize=25']);
    releaseFirst();
    await new Promise((r) => setTimeout(r, 50));
    expect(screen.queryByText('ENG-WS-01')).toBeNull();
  });

  it('shows a failed read in place of the rows and keeps the filters usable', async () => {
    auditList(() => HttpResponse.json({ message: 'Audit store offline.' }, { status: 503 }));
    renderTab();
    expect(await screen.findByText('Audit store offline.')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Denied' })).toBeEnabled();
  });

  it('exports with the applied filters under the UTC date and releases the address 15 s later', async () => {
    auditList(() => HttpResponse.json({ items: [], totalCount: 0 }));
    let exportQuery = '';
    server.use(
      http.get(api('/api/audit-events/export'), ({ request }) => {
        exportQuery = new URL(request.url).search;
        return new HttpResponse('Id\r\n', { headers: { 'Content-Type': 'text/csv' } });
      }),
    );
    const created = vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:export-1');
    const revoked = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    let downloaded = '';
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      downloaded = `${this.download} ${this.href}`;
    });
    const user = userEvent.setup({ delay: null });
    renderTab();
    await user.click(screen.getByRole('button', { name: 'Abandoned' }));

    vi.useFakeTimers({ toFake: ['setTimeout', 'Date'], shouldAdvanceTime: true });
    try {
      vi.setSystemTime(new Date('2026-03-01T23:30:00+02:00'));
      await user.click(screen.getByRole('button', { name: 'Export CSV' }));
      await vi.waitFor(() => expect(downloaded).toBe('kendrow-audit-logs-2026-03-01.csv blob:export-1'));
      expect(created).toHaveBeenCalledTimes(1);
      expect(revoked).not.toHaveBeenCalled();
      vi.advanceTimersByTime(DOWNLOAD_URL_LIFETIME_MS);
      expect(revoked).toHaveBeenCalledWith('blob:export-1');
    } finally {
      vi.useRealTimers();
    }
    expect(exportQuery).toBe('?search=abandoned');
  });

  it('shows a failed export above the table and downloads nothing', async () => {
    auditList(() => HttpResponse.json({ items: [], totalCount: 0 }));
    server.use(
      http.get(api('/api/audit-events/export'), () =>
        HttpResponse.json({ message: 'Only Super Administrators can export audit logs.' }, { status: 403 }),
      ),
    );
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click');
    const user = userEvent.setup({ delay: null });
    renderTab();
    await user.click(screen.getByRole('button', { name: 'Export CSV' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Only Super Administrators can export audit logs.',
    );
    expect(click).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Export CSV' })).toBeEnabled();
  });

  it('without the right shows the inert label instead of the button', async () => {
    auditList(() => HttpResponse.json({ items: [], totalCount: 0 }));
    renderTab(false);
    expect(screen.queryByRole('button', { name: 'Export CSV' })).toBeNull();
    expect(screen.getByText('Export (Super Admin only)')).toHaveAttribute(
      'title',
      'Only Super Administrators can export audit logs',
    );
    await screen.findByText('No audit events match this filter');
  });
});
