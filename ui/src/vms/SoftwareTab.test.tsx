import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { SOFTWARE_POLL_MS, SoftwareTab } from './SoftwareTab';
import type { InstallRequest, InstalledApp } from './types';

const server = startServiceServer();
// Renders with typing are slow on a busy two-core machine.
vi.setConfig({ testTimeout: 20_000 });

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const hoursAgo = (h: number): string => new Date(Date.now() - h * 3_600_000).toISOString();

const zoom: InstallRequest = {
  id: 'r1',
  processName: 'zoom_installer.exe',
  publisher: 'Zoom Video Communications, Inc.',
  filePath: 'C:\\Users\\ava\\Downloads\\zoom_installer.exe',
  employeeName: 'Ava Moss',
  createdUtc: hoursAgo(1),
  screenshotRef: 'install-1',
};
const anonymous: InstallRequest = { id: 'r2', processName: 'steam_setup.exe', createdUtc: hoursAgo(2) };

const apps: InstalledApp[] = [
  {
    id: 'a1',
    name: 'Slack',
    publisher: 'Slack Technologies, LLC',
    version: '4.41',
    removedUtc: null,
    fromBaseline: true,
    firstSeenUtc: hoursAgo(900),
  },
  {
    id: 'a2',
    name: 'Figma',
    publisher: 'Figma, Inc.',
    version: '124.7',
    removedUtc: null,
    fromBaseline: false,
    firstSeenUtc: hoursAgo(35),
  },
  {
    id: 'a3',
    name: 'Steam',
    publisher: 'Valve Corporation',
    removedUtc: hoursAgo(1),
    fromBaseline: false,
    firstSeenUtc: hoursAgo(50),
  },
];

function serve(waiting: () => InstallRequest[] | Response): void {
  server.use(
    http.get(api('/api/vms/m1/install-requests'), ({ request }) => {
      expect(new URL(request.url).searchParams.get('status')).toBe('Pending');
      const answer = waiting();
      return answer instanceof Response ? answer : HttpResponse.json(answer);
    }),
    http.get(api('/api/vms/m1/software'), () => HttpResponse.json(apps)),
    http.get(api('/api/vms/m1/software/daily'), () =>
      HttpResponse.json({
        date: '2026-03-10',
        installed: [{ name: 'Figma', publisher: 'Figma, Inc.', version: '124.7' }],
        removed: [{ name: 'Steam', publisher: 'Valve Corporation' }],
      }),
    ),
    http.get(api('/api/activity/screenshots/install-1'), () =>
      HttpResponse.arrayBuffer(new Uint8Array([137, 80, 78, 71]).buffer, {
        headers: { 'content-type': 'image/png' },
      }),
    ),
  );
}

const card = (process: string): HTMLElement => screen.getByText(process).closest('li')!;

describe('Software tab', () => {
  it('shows waiting installs, today’s changes and the installed apps with their "new" marks', async () => {
    vi.spyOn(URL, 'createObjectURL').mockReturnValue('blob:shot');
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    serve(() => [zoom, anonymous]);
    renderInFrame(<SoftwareTab vmId="m1" employee="Ava Moss" canEdit />);

    await screen.findByText('zoom_installer.exe');
    expect(
      within(card('zoom_installer.exe')).getByText('Publisher: Zoom Video Communications, Inc.'),
    ).toBeVisible();
    expect(
      await within(card('zoom_installer.exe')).findByAltText('What was being installed'),
    ).toHaveAttribute('src', 'blob:shot');
    expect(within(card('steam_setup.exe')).getByText('no snapshot')).toBeVisible();
    expect(within(card('steam_setup.exe')).getByText(/^Someone · /)).toBeVisible();

    expect(screen.getByRole('heading', { name: 'Installed & removed on 2026-03-10' })).toBeVisible();
    const changes = screen.getByRole('region', { name: 'Installed & removed on 2026-03-10' });
    expect(within(changes).getByText('installed')).toBeVisible();
    expect(within(changes).getByText('removed')).toBeVisible();

    // The removed Steam is neither listed nor counted; Figma (35 hours, not baseline) is new.
    const installed = screen.getByRole('region', { name: 'Installed apps (2)' });
    expect(within(installed).queryByText('Steam')).toBeNull();
    expect(within(within(installed).getByText('Figma').closest('li')!).getByText('new')).toBeVisible();
    expect(within(within(installed).getByText('Slack').closest('li')!).queryByText('new')).toBeNull();

    await userEvent.type(
      within(installed).getByRole('searchbox', { name: 'Search installed apps' }),
      'adobe',
    );
    expect(within(installed).getByText('No apps match your search.')).toBeVisible();
  });

  it('approving removes the card at once and tells the frame; a failed deny keeps it and says why', async () => {
    serve(() => [zoom, anonymous]);
    server.use(
      http.post(api('/api/install-requests/r1/approve'), () =>
        HttpResponse.json({ id: 'r1', status: 'Approved' }),
      ),
      http.post(api('/api/install-requests/r2/deny'), () =>
        HttpResponse.json({ message: 'This install has already been decided.' }, { status: 409 }),
      ),
      http.get(api('/api/activity/screenshots/install-1'), () => HttpResponse.json({}, { status: 404 })),
    );
    const { frame } = renderInFrame(<SoftwareTab vmId="m1" employee="Ava Moss" canEdit />);
    const user = userEvent.setup();

    await screen.findByText('zoom_installer.exe');
    await user.click(within(card('zoom_installer.exe')).getByRole('button', { name: 'Approve' }));
    await vi.waitFor(() => expect(screen.queryByText('zoom_installer.exe')).toBeNull());
    expect(frame.attention.refreshPendingInstalls).toHaveBeenCalledTimes(1);

    await user.click(within(card('steam_setup.exe')).getByRole('button', { name: 'Deny' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('This install has already been decided.');
    expect(within(card('steam_setup.exe')).getByRole('button', { name: 'Deny' })).toBeEnabled();
    expect(frame.attention.refreshPendingInstalls).toHaveBeenCalledTimes(1);
  });

  it('without the manage flag shows no decisions', async () => {
    serve(() => [zoom]);
    server.use(
      http.get(api('/api/activity/screenshots/install-1'), () => HttpResponse.json({}, { status: 404 })),
    );
    renderInFrame(<SoftwareTab vmId="m1" employee="" canEdit={false} />);
    await screen.findByText('zoom_installer.exe');
    expect(within(card('zoom_installer.exe')).queryByRole('button')).toBeNull();
  });

  it('a failed first load shows its message and leaves every section loading', async () => {
    serve(() => HttpResponse.json({ message: 'The agent store is down.' }, { status: 503 }));
    renderInFrame(<SoftwareTab vmId="m1" employee="" canEdit />);
    expect(await screen.findByRole('alert')).toHaveTextContent('The agent store is down.');
    expect(screen.getAllByText('Loading…')).toHaveLength(3);
    expect(screen.getByRole('heading', { name: 'Installed apps' })).toBeVisible();
  });

  it('the waiting list follows the 15-second poll, and a failed poll changes nothing', async () => {
    let round = 0;
    serve(() => {
      round += 1;
      if (round === 1) return [];
      if (round === 2) return [anonymous];
      return HttpResponse.json({ message: 'busy' }, { status: 503 });
    });
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    renderInFrame(<SoftwareTab vmId="m1" employee="" canEdit />);
    await vi.waitFor(() =>
      expect(
        screen.getByText('No installs are waiting. New installs on this computer will appear here.'),
      ).toBeVisible(),
    );

    await act(() => vi.advanceTimersByTimeAsync(SOFTWARE_POLL_MS));
    await vi.waitFor(() => expect(screen.getByText('steam_setup.exe')).toBeVisible());
    await act(() => vi.advanceTimersByTimeAsync(SOFTWARE_POLL_MS));
    await vi.waitFor(() => expect(round).toBe(3));
    expect(screen.getByText('steam_setup.exe')).toBeVisible();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
