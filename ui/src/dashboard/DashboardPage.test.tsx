import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import type { OwnAdministratorRecord } from '../session/types';
import type { WorkstationListError } from '../workstations/useWorkstationList';
import { ownRecord, renderInFrame, type FrameOverrides } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import type { LiveStatus } from '../realtime/types';
import type { WorkstationRow } from '../workstations/types';
import type { SectionId } from '../frame/sections';
import { DashboardPage } from './DashboardPage';

const server = startServiceServer();

const row = (
  id: string,
  status: WorkstationRow['status'],
  over: Partial<WorkstationRow> = {},
): WorkstationRow => workstationRow(id, { ip: `100.64.0.${id}`, status, ...over });

const me = ownRecord({ email: 'ada@orvalis.test' });

interface PageSetup {
  rows?: WorkstationRow[];
  error?: WorkstationListError | null;
  searchText?: string;
  liveStatus?: LiveStatus;
  me?: OwnAdministratorRecord | null;
  allowedSections?: SectionId[];
}

function renderPage(over: PageSetup = {}): {
  openStreamWindow: ReturnType<typeof vi.fn>;
  goToSection: ReturnType<typeof vi.fn>;
} {
  const openStreamWindow = vi.fn();
  const goToSection = vi.fn();
  const frame: FrameOverrides = {
    session: { me: over.me === undefined ? me : over.me },
    estate: { rows: over.rows ?? [], error: over.error ?? null, openStreamWindow },
    live: { liveStatus: over.liveStatus ?? 'live' },
    navigation: {
      searchText: over.searchText ?? '',
      allowedSections: over.allowedSections ?? ['dashboard', 'vms'],
      goToSection,
    },
  };
  renderInFrame(<DashboardPage />, frame);
  return { openStreamWindow, goToSection };
}

function serveSummary(body: Record<string, unknown>, status = 200): { query: () => URLSearchParams | null } {
  let seen: URLSearchParams | null = null;
  server.use(
    http.get(api('/api/activity/summary'), ({ request }) => {
      seen = new URL(request.url).searchParams;
      return HttpResponse.json(body, { status });
    }),
  );
  return { query: () => seen };
}

const counter = (label: string): HTMLElement => screen.getByRole('article', { name: label });

describe('DashboardPage', { timeout: 15_000 }, () => {
  it('shows the figures, the week of activity and what needs attention', async () => {
    const summary = serveSummary({
      totalSeconds: 43_500,
      productiveSeconds: 29_000,
      neutralSeconds: 7_200,
      unproductiveSeconds: 3_600,
      unknownSeconds: 3_700,
    });
    const rows = [
      row('1', 'connected'),
      row('2', 'connected', { employee: 'Person 1' }),
      row('3', 'agentStopped'),
      row('4', 'error', { employee: '' }),
      row('5', 'offline'),
    ];
    const user = userEvent.setup();
    const { openStreamWindow, goToSection } = renderPage({ rows });

    expect(screen.getByRole('heading', { name: 'Welcome back, Ada' })).toBeInTheDocument();
    expect(screen.getByText(/· Here's how your estate is doing\.$/)).toBeInTheDocument();
    expect(screen.getByText('2 need attention')).toBeInTheDocument();

    expect(counter('Connected VMs')).toHaveTextContent('2 / 5');
    expect(counter('Connected VMs')).toHaveTextContent('2 of 5 online');
    expect(counter('Connected VMs')).toHaveTextContent('40.0%');
    expect(counter('People')).toHaveTextContent('3 people monitored');
    expect(counter('Needs Attention')).toHaveTextContent('2error / stopped / update');
    expect(counter('Uptime Rate')).toHaveTextContent('40.0%online / total');

    const card = screen.getByRole('region', { name: 'Your account' });
    expect(card).toHaveTextContent('Ada Lovelace');
    // The role once, by its label.
    expect(
      within(card)
        .getAllByText(/Administrator/)
        .map((b) => b.textContent),
    ).toEqual(['Super Administrator']);
    expect(card).toHaveTextContent('Last sign-in —');

    const fleet = screen.getByRole('region', { name: 'Fleet activity' });
    expect(await within(fleet).findByText('12h 5m')).toBeInTheDocument();
    expect(within(fleet).getByTitle('Productive: 8.1h')).toHaveTextContent('8h');
    const focus = screen.getByRole('region', { name: 'Productive focus' });
    expect(focus).toHaveTextContent('67%');
    expect(focus).toHaveTextContent('of 12h 5m tracked');
    const from = new Date(summary.query()!.get('fromUtc')!).getTime();
    const to = new Date(summary.query()!.get('toUtc')!).getTime();
    expect(to - from).toBe(10_080 * 60_000);

    const attention = screen.getByRole('region', { name: 'Needs attention' });
    const items = within(attention).getAllByRole('button');
    expect(items.map((b) => b.textContent)).toEqual(['VM-3Person 3Agent Stopped', 'VM-4UnassignedError']);
    // Such a machine cannot be watched: the item opens its drawer on the Virtual Machines page.
    await user.click(items[1]!);
    expect(goToSection).toHaveBeenCalledWith('vms');
    expect(window.location.search).toBe(`?details=${rows[3]!.id}`);
    expect(openStreamWindow).not.toHaveBeenCalled();
    window.history.replaceState(null, '', '/');

    const intelligence = screen.getByRole('region', { name: 'System Intelligence' });
    expect(intelligence).toHaveTextContent('2 VMs need review');
    expect(intelligence).toHaveTextContent('2 of 5 VMs are currently connected and available.');
  });

  it('shows an empty estate without search hints, and empty figures when the summary fails', async () => {
    serveSummary({ message: 'No analytics here.' }, 500);
    renderPage();
    const grid = screen.getByRole('region', { name: 'Virtual Machines' });
    expect(within(grid).getByText('No VMs found')).toBeInTheDocument();
    expect(within(grid).queryByText(/No results match/)).not.toBeInTheDocument();
    expect(counter('Needs Attention')).toHaveTextContent('All healthy');
    expect(counter('People')).toHaveTextContent('0 people monitored');
    const intelligence = screen.getByRole('region', { name: 'System Intelligence' });
    expect(intelligence).toHaveTextContent('Nothing enrolled');
    expect(within(intelligence).getAllByRole('listitem')[0]).toHaveTextContent('No VMs are registered yet.');
    expect(screen.getByRole('region', { name: 'Productive focus' })).toHaveTextContent('no data');
    expect(screen.getByRole('region', { name: 'Fleet activity' })).toHaveTextContent('—');
    expect(screen.getByRole('region', { name: 'Needs attention' })).toHaveTextContent(
      'All systems healthy — nothing needs review.',
    );
  });

  it('shows the no-access state, not zeros, when the machine list was refused', () => {
    serveSummary({}, 403);
    renderPage({ error: { message: 'Forbidden.', code: null, status: 403 } });
    expect(screen.getByText('No access')).toBeInTheDocument();
    expect(screen.queryByRole('article', { name: 'Connected VMs' })).not.toBeInTheDocument();
    expect(screen.queryByText(/All systems healthy/)).not.toBeInTheDocument();
  });

  it('filters the grid by the search text, but not the figures', () => {
    serveSummary({
      totalSeconds: 0,
      productiveSeconds: 0,
      neutralSeconds: 0,
      unproductiveSeconds: 0,
      unknownSeconds: 0,
    });
    const rows = [row('1', 'connected', { employee: 'Jane Doe' }), row('2', 'connecting')];
    renderPage({ rows, searchText: '  JANE ' });
    const grid = screen.getByRole('region', { name: 'Virtual Machines' });
    expect(within(grid).getByRole('heading')).toHaveTextContent('Virtual Machines — 1 result for "JANE"');
    expect(within(grid).getByText('VM-1')).toBeInTheDocument();
    expect(within(grid).queryByText('VM-2')).not.toBeInTheDocument();
    expect(counter('Connected VMs')).toHaveTextContent('1 / 2');
    expect(counter('Needs Attention')).toHaveTextContent('1 still connecting');
    expect(screen.getByRole('region', { name: 'Needs attention' })).toHaveTextContent(
      'Nothing needs review — but 1 machine is still connecting.',
    );
    expect(screen.getByText('1 connecting', { selector: '[data-tone]' })).toBeInTheDocument();
    expect(screen.getByRole('region', { name: 'System Intelligence' })).toHaveTextContent('1 connecting');
  });

  it('lists the machines needing attention without an action where there is no Virtual Machines page', () => {
    serveSummary({ message: 'none' }, 500);
    renderPage({ rows: [row('1', 'error')], allowedSections: ['dashboard'] });
    const attention = screen.getByRole('region', { name: 'Needs attention' });
    expect(attention).toHaveTextContent('VM-1');
    expect(within(attention).queryByRole('button')).not.toBeInTheDocument();
  });

  it('says which search found nothing', () => {
    serveSummary({
      totalSeconds: 0,
      productiveSeconds: 0,
      neutralSeconds: 0,
      unproductiveSeconds: 0,
      unknownSeconds: 0,
    });
    renderPage({ rows: [row('1', 'connected')], searchText: 'zzz' });
    const grid = screen.getByRole('region', { name: 'Virtual Machines' });
    expect(grid).toHaveTextContent('— 0 results for "zzz"');
    expect(grid).toHaveTextContent('No VMs found');
    expect(grid).toHaveTextContent('No results match "zzz"');
    expect(screen.getByText('All systems healthy', { selector: '[data-tone]' })).toBeInTheDocument();
    expect(screen.getByRole('region', { name: 'System Intelligence' })).toHaveTextContent(
      'All systems operational',
    );
  });
});
