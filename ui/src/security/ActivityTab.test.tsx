import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import type { WorkstationRecord } from '../workstations/types';
import { ActivityTab } from './ActivityTab';

const server = startServiceServer();

const MACHINES = [
  { id: 'vm-1', name: 'ENG-WS-01', vmCode: 'VM-01', employeeName: 'Jane Smith' },
  { id: 'vm-2', name: 'FIN-WS-02', vmCode: 'VM-02', employeeName: '' },
] as unknown as WorkstationRecord[];

const SAMPLES = [
  {
    id: 's1',
    capturedUtc: '2026-03-01T10:00:00Z',
    applicationName: 'Chrome',
    url: 'https://docs.example.com/page',
    taskLabel: 'Write report',
    category: 'Productive',
    durationSeconds: 59.6,
    screenshotRef: 'shot-1',
  },
  {
    id: 's2',
    capturedUtc: '2026-03-01T10:01:00Z',
    applicationName: 'Explorer',
    url: 'file:///C:/payroll.xlsx',
    category: 'Unknown',
    durationSeconds: 3600,
  },
  {
    id: 's3',
    capturedUtc: '2026-03-01T10:02:00Z',
    applicationName: 'Slack',
    category: 'Neutral',
    durationSeconds: 5,
  },
];

function activity(answer: (url: URL) => Response | Promise<Response>): string[] {
  const seen: string[] = [];
  server.use(
    http.get(api('/api/activity'), ({ request }) => {
      const url = new URL(request.url);
      seen.push(url.search);
      return answer(url);
    }),
  );
  return seen;
}

const rows = () =>
  within(screen.getByRole('table', { name: 'Activity samples' }))
    .getAllByRole('row')
    .slice(1);

afterEach(() => vi.restoreAllMocks());

describe('Activity tab', { timeout: 20000 }, () => {
  it('reads the first machine, then by category and machine from page 1, and pages', async () => {
    const seen = activity((url) =>
      HttpResponse.json(
        url.searchParams.get('vmId') === 'vm-1'
          ? { items: SAMPLES, totalCount: 60 }
          : { items: [], totalCount: 0 },
      ),
    );
    const user = userEvent.setup({ delay: null });
    render(<ActivityTab machines={MACHINES} machinesError={null} />);
    const select = screen.getByRole('combobox', { name: 'Machine' });
    expect(
      within(select)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['ENG-WS-01 (Jane Smith)', 'FIN-WS-02 (VM-02)']);
    await screen.findByText('Chrome');
    expect(screen.getByText('1–25 of 60')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    await screen.findByText('26–50 of 60');
    await user.click(screen.getByRole('button', { name: 'Unproductive' }));
    expect(screen.getByRole('button', { name: 'Unproductive' })).toHaveAttribute('aria-pressed', 'true');
    await user.selectOptions(select, 'vm-2');
    expect(await screen.findByText('No activity recorded for this machine yet')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Refresh' }));
    await vi.waitFor(() => expect(seen).toHaveLength(5));
    expect(seen).toEqual([
      '?vmId=vm-1&page=1&pageSize=25',
      '?vmId=vm-1&page=2&pageSize=25',
      '?vmId=vm-1&category=Unproductive&page=1&pageSize=25',
      '?vmId=vm-2&category=Unproductive&page=1&pageSize=25',
      '?vmId=vm-2&category=Unproductive&page=1&pageSize=25',
    ]);
  });

  it('shows links only for web addresses, durations and categories', async () => {
    activity(() => HttpResponse.json({ items: SAMPLES, totalCount: 3 }));
    render(<ActivityTab machines={MACHINES} machinesError={null} />);
    await screen.findByText('Chrome');
    const [chrome, explorer, slack] = rows();
    const link = within(chrome!).getByRole('link', { name: 'https://docs.example.com/page' });
    expect(link).toHaveAttribute('target', '_blank');
    expect(link).toHaveAttribute('rel', 'noopener noreferrer');
    expect(within(chrome!).getByText('1m 0s')).toBeVisible();
    expect(within(explorer!).queryByRole('link')).toBeNull();
    expect(within(explorer!).getByTitle('file:///C:/payroll.xlsx')).toBeVisible();
    expect(within(explorer!).getByText('1h 0m')).toBeVisible();
    expect(within(slack!).getAllByText('—')).toHaveLength(2); // no window title, no task
    expect(within(slack!).queryByRole('button', { name: 'View task screenshot' })).toBeNull();
    expect(screen.queryByText(/of 3/)).toBeNull(); // one page: no pager
  });

  it('opens a task screenshot in a light box and releases it on close', async () => {
    activity(() => HttpResponse.json({ items: SAMPLES, totalCount: 3 }));
    server.use(
      http.get(api('/api/activity/screenshots/shot-1'), () =>
        HttpResponse.arrayBuffer(new Uint8Array([137, 80, 78, 71]).buffer, {
          headers: { 'Content-Type': 'image/png' },
        }),
      ),
    );
    vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:shot-1');
    const revoked = vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const user = userEvent.setup({ delay: null });
    render(<ActivityTab machines={MACHINES} machinesError={null} />);
    await user.click(await screen.findByRole('button', { name: 'View task screenshot' }));
    const box = await screen.findByRole('dialog', { name: 'Write report' });
    expect(within(box).getByRole('img', { name: 'Task screenshot' })).toHaveAttribute('src', 'blob:shot-1');
    expect(revoked).not.toHaveBeenCalled();
    await user.click(within(box).getByRole('button', { name: 'Close' }));
    await vi.waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(revoked).toHaveBeenCalledWith('blob:shot-1');
  });

  it('shows a failed read as a red strip with no rows and no spinner', async () => {
    activity(() => HttpResponse.json({ message: 'Activity store offline.' }, { status: 503 }));
    render(<ActivityTab machines={MACHINES} machinesError={null} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('Activity store offline.');
    expect(rows()).toHaveLength(0);
    expect(screen.queryByText('Loading activity')).toBeNull();
  });
});

it('shows a spinner, not the empty message, while the machines are still loading', () => {
  render(<ActivityTab machines={null} machinesError={null} />);
  expect(screen.getByText('Loading activity')).toBeInTheDocument();
  expect(screen.queryByText('No activity recorded for this machine yet')).toBeNull();
});
