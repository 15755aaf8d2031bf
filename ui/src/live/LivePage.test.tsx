import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it } from 'vitest';
import { FrameTestProviders, frameValues, renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { LivePage } from './LivePage';
import { OPEN_TABS_KEY } from './openTabs';

const server = startServiceServer();
afterEach(() => window.localStorage.clear());

const alpha = workstationRow('a', { vm: 'Alpha', employee: 'Ann Archer' });
const bravo = workstationRow('b', { vm: 'Bravo', status: 'offline' });
const charlie = workstationRow('c', { vm: 'Charlie' });

/** The tab chips of the tabs view (toggle buttons; the close buttons are not pressed or unpressed). */
const chips = (): HTMLElement[] =>
  within(screen.getByRole('group', { name: 'Open VMs' }))
    .getAllByRole('button')
    .filter((b) => b.hasAttribute('aria-pressed'));
const chip = (vm: string): HTMLElement => screen.getByRole('button', { name: vm, pressed: true });

const tile = (vm: string): HTMLElement => screen.getByRole('article', { name: `${vm} live tile` });

describe('live tiles', { timeout: 20_000 }, () => {
  it('a refused ticket shows "Connection failed"; "Try again" returns to "Start viewing"', async () => {
    const presence = { notificationState: 'MonitoringActive', activeViewerCount: 0 };
    server.use(
      http.get(api('/api/vms/a/presence'), () => HttpResponse.json(presence)),
      http.post(api('/api/vms/a/stream-ticket'), () =>
        HttpResponse.json({ message: 'Not allowed' }, { status: 403 }),
      ),
    );
    renderInFrame(<LivePage />, { estate: { rows: [alpha] } });
    const user = userEvent.setup();
    expect(within(tile('Alpha')).getByText('Notifies Ann Archer')).toBeInTheDocument();
    await user.click(within(tile('Alpha')).getByRole('button', { name: 'Start viewing' }));
    await within(tile('Alpha')).findByText('Connection failed');
    await user.click(within(tile('Alpha')).getByRole('button', { name: 'Try again' }));
    expect(within(tile('Alpha')).getByRole('button', { name: 'Start viewing' })).toBeInTheDocument();
  });

  it('shows "{n} viewing" and LIVE from presence, "viewing state unknown" when it cannot be read', async () => {
    let offlineReads = 0;
    server.use(
      http.get(api('/api/vms/a/presence'), () =>
        HttpResponse.json({ notificationState: 'LiveMonitoringActive', activeViewerCount: 2 }),
      ),
      http.get(api('/api/vms/b/presence'), () => {
        offlineReads += 1;
        return HttpResponse.json({ notificationState: 'MonitoringActive', activeViewerCount: 0 });
      }),
      http.get(api('/api/vms/c/presence'), () => HttpResponse.json({ message: 'down' }, { status: 500 })),
    );
    renderInFrame(<LivePage />, { estate: { rows: [alpha, bravo, charlie] } });
    await within(tile('Alpha')).findByText('2 viewing');
    expect(within(tile('Alpha')).getByText('LIVE')).toBeInTheDocument();
    const unknown = await within(tile('Charlie')).findByText('viewing state unknown');
    expect(unknown).toHaveAttribute(
      'title',
      'The presence endpoint could not be reached, so whether anyone is viewing is unknown.',
    );
    // An offline machine is never asked about, and shows its status instead of a picture.
    expect(within(tile('Bravo')).queryByRole('button', { name: 'Start viewing' })).toBeNull();
    expect(within(tile('Bravo')).getAllByText('Offline').length).toBeGreaterThan(0);
    expect(offlineReads).toBe(0);
  });

  it('pages connected machines first and counts them in the pager', async () => {
    server.use(
      http.get(/\/api\/vms\/.*\/presence$/, () =>
        HttpResponse.json({ notificationState: 'MonitoringActive', activeViewerCount: 0 }),
      ),
    );
    const rows = Array.from({ length: 12 }, (_, i) =>
      workstationRow(String(i), { vm: `M${i}`, status: i === 11 ? 'connected' : 'offline' }),
    );
    renderInFrame(<LivePage />, { estate: { rows } });
    const user = userEvent.setup();
    expect(screen.getByText('1–5 of 12')).toBeInTheDocument();
    expect(screen.getAllByRole('article')[0]).toHaveAccessibleName('M11 live tile');
    expect(document.querySelector('[data-layout]')).toHaveAttribute('data-layout', 'featured');
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    expect(screen.getByText('11–12 of 12')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Next page' })).toBeDisabled();
    expect(document.querySelector('[data-layout]')).toHaveAttribute('data-layout', 'columns');
    await user.click(screen.getByRole('button', { name: '4' }));
    expect(screen.getByText('1–4 of 12')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Equal grid' })).toBeNull();
  });
});

describe('tabs view', { timeout: 20_000 }, () => {
  it('keeps remembered tabs until the list arrives, then drops machines that are gone', async () => {
    server.use(
      http.get(/\/api\/vms\/.*\/presence$/, () =>
        HttpResponse.json({ notificationState: 'MonitoringActive', activeViewerCount: 0 }),
      ),
    );
    window.localStorage.setItem(OPEN_TABS_KEY, JSON.stringify(['c', 'gone', 'a']));
    const { rerender } = renderInFrame(<LivePage />, { estate: { rows: [] } });
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Tabs' }));
    expect(chips()).toHaveLength(3);
    expect(window.localStorage.getItem(OPEN_TABS_KEY)).toBe('["c","gone","a"]');

    act(() =>
      rerender(
        <FrameTestProviders values={frameValues({ estate: { rows: [alpha, bravo, charlie] } })}>
          <LivePage />
        </FrameTestProviders>,
      ),
    );
    expect(chips().map((t) => t.textContent)).toEqual(['Charlie', 'Alpha']);
    expect(window.localStorage.getItem(OPEN_TABS_KEY)).toBe('["c","a"]');
    expect(chip('Charlie')).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Close Charlie' }));
    expect(chip('Alpha')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Open VM' }));
    await user.click(await screen.findByRole('menuitem', { name: /Bravo/ }));
    expect(chip('Bravo')).toBeInTheDocument();
    expect(window.localStorage.getItem(OPEN_TABS_KEY)).toBe('["a","b"]');

    await user.click(screen.getByRole('button', { name: 'Close Alpha' }));
    await user.click(screen.getByRole('button', { name: 'Close Bravo' }));
    expect(screen.getByText('No VMs open')).toBeInTheDocument();
  });

  it('a large estate’s "Open VM" menu searches, lists the first matches and keeps the keyboard', async () => {
    const many = Array.from({ length: 300 }, (_, i) =>
      workstationRow(`m${i}`, { vm: `WS-${String(i).padStart(3, '0')}`, employee: `Person ${i}` }),
    );
    renderInFrame(<LivePage />, { estate: { rows: many } });
    const user = userEvent.setup();
    await user.click(screen.getByRole('button', { name: 'Tabs' }));
    await user.click(screen.getByRole('button', { name: 'Open VM' }));
    const field = await screen.findByRole('searchbox', { name: 'Search VMs to open' });
    expect(field).toHaveFocus();
    expect(screen.getAllByRole('menuitem')).toHaveLength(50);
    expect(screen.getByText('Showing 50 of 300 — type to narrow')).toBeInTheDocument();

    await user.type(field, 'ws-12');
    expect(screen.getAllByRole('menuitem').map((i) => i.textContent)).toEqual(
      Array.from({ length: 10 }, (_, d) => `WS-12${d}Person 12${d}`),
    );
    expect(screen.getByText('10 VMs')).toBeInTheDocument();
    await user.keyboard('{ArrowDown}');
    expect(screen.getByRole('menuitem', { name: /WS-120/ })).toHaveFocus();
    await user.keyboard('{ArrowDown}{Enter}');
    expect(chip('WS-121')).toBeInTheDocument();
  });
});
