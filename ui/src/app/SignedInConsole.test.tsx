import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../service/errors';
import { quietFeedHandlers } from '../test/feeds';
import { api, startServiceServer } from '../test/serviceServer';
import { ownRecord } from '../test/renderInFrame';
import { SECTION_PAGES } from './sectionPages';
import { SignedInConsole } from './SignedInConsole';
import type { WorkstationRow } from '../workstations/types';
import { loadWorkstationRows } from '../workstations/loadRows';

const server = startServiceServer();
// Full-frame renders with typing are slow on a busy two-core machine.
vi.setConfig({ testTimeout: 20_000 });

beforeEach(() => server.use(...quietFeedHandlers()));

const me = ownRecord();

function record(id: string, status: string): Record<string, unknown> {
  return {
    id,
    name: `VM-${id}`,
    vmCode: `C-${id}`,
    employeeName: `Person ${id}`,
    department: 'QA',
    tailscaleAddress: '100.64.0.1',
    operatingSystem: 'Linux',
    agentVersion: '2.4.1',
    status,
    enrollmentState: 'Enrolled',
  };
}

function serve(options: { tabs?: unknown; vms?: Record<string, unknown>[] } = {}): void {
  server.use(
    http.get(api('/api/tab-permissions/me'), () => HttpResponse.json(options.tabs ?? [])),
    http.get(api('/api/vms'), () =>
      HttpResponse.json({ items: options.vms ?? [], totalCount: (options.vms ?? []).length }),
    ),
  );
}

function renderFrame(
  role: string,
  loadRows: () => Promise<WorkstationRow[]> = loadWorkstationRows,
): ReturnType<typeof render> {
  return render(
    <SignedInConsole
      me={me}
      role={role}
      loadRows={loadRows}
      loadOwnRecord={() => Promise.resolve(me)}
      onOwnRecordChange={() => {}}
      onSignOut={() => Promise.resolve()}
    />,
  );
}

function sidebarLabels(): string[] {
  const nav = screen.getByRole('navigation', { name: 'Sections' });
  return within(nav)
    .queryAllByRole('button')
    .map((b) => b.textContent ?? '');
}

beforeEach(() => window.history.replaceState(null, '', '/'));
afterEach(() => window.history.replaceState(null, '', '/'));

describe('console frame: sections', () => {
  it('lands a Read-Only Monitor on its first section with a page and rewrites the address', async () => {
    // Which of its sections have pages grows with the console; the rule does not.
    const readOnly = ['employees', 'recordings', 'screenshots', 'logs', 'analytics'] as const;
    const landing = readOnly.find((id) => SECTION_PAGES[id] !== null)!;
    for (const start of ['/', '/vms']) {
      window.history.replaceState(null, '', start);
      serve();
      const { unmount } = renderFrame('ReadOnlyMonitor');
      await waitFor(() => expect(window.location.pathname).toBe(`/${landing}`));
      expect(screen.queryByText(/is coming soon/)).not.toBeInTheDocument();
      expect(sidebarLabels()).toEqual([
        'Employees',
        'Recordings',
        'Screenshots',
        'Activity Logs',
        'Analytics',
      ]);
      unmount();
    }
  });

  it('hides a section whose tab is "None" and turns its address into the first allowed section', async () => {
    window.history.replaceState(null, '', '/recordings');
    serve({ tabs: [{ tab: 'Recordings', level: 'None' }] });
    renderFrame('Administrator');
    await waitFor(() => expect(sidebarLabels()).not.toContain('Recordings'));
    await waitFor(() => expect(window.location.pathname).toBe('/'));
    expect(screen.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeInTheDocument();
    expect(screen.queryByText('Recordings is coming soon')).not.toBeInTheDocument();
    // The Tolvane entry waits for the module status, which is unknown here.
    expect(sidebarLabels()).not.toContain('Tolvane');
  });

  it('shows a read-only tab with its data, its edit controls disabled and the note; other sections stay editable', async () => {
    window.history.replaceState(null, '', '/vms');
    serve({ tabs: [{ tab: 'VirtualMachines', level: 'ReadOnly' }], vms: [record('1', 'Online')] });
    const user = userEvent.setup();
    const { unmount } = renderFrame('SuperAdministrator');
    expect(await screen.findByRole('note')).toHaveTextContent('Read-only access');
    expect(await screen.findByText('VM-1')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Add VM' })).toBeDisabled();
    // Reading stays possible: the machine's details open.
    expect(screen.getByRole('button', { name: 'Details' })).toBeEnabled();

    await user.click(
      within(screen.getByRole('navigation', { name: 'Sections' })).getByRole('button', { name: 'Employees' }),
    );
    await waitFor(() => expect(window.location.pathname).toBe('/employees'));
    expect(await screen.findByRole('button', { name: 'Add Workstation' })).toBeEnabled();
    expect(screen.queryByRole('note')).toBeNull();
    unmount();
    expect(document.body.querySelectorAll('header').length).toBe(0);
  });

  it('keeps the role defaults when the tab permissions fail to load', async () => {
    server.use(
      http.get(api('/api/tab-permissions/me'), () => HttpResponse.json({ message: 'nope' }, { status: 500 })),
      http.get(api('/api/vms'), () => HttpResponse.json({ items: [], totalCount: 0 })),
    );
    renderFrame('SuperAdministrator');
    // The top bar's pill; the dashboard repeats it once its page has loaded.
    await within(screen.getByRole('banner')).findByText('No VMs enrolled');
    expect(sidebarLabels()).toHaveLength(13);
  });

  it('pushes history on a sidebar choice, clears the search, and follows back and forward', async () => {
    serve();
    const user = userEvent.setup();
    renderFrame('SuperAdministrator');
    const search = screen.getByRole('searchbox', { name: 'Search VMs or employees' });
    await user.type(search, 'jane');
    expect(search).toHaveValue('jane');

    await user.click(screen.getByRole('button', { name: 'Analytics' }));
    expect(window.location.pathname).toBe('/analytics');
    expect(screen.getByRole('heading', { level: 1, name: 'Analytics' })).toBeInTheDocument();
    expect(search).toHaveValue('');
    expect(search).toBeDisabled();

    await act(async () => {
      window.history.back();
      await new Promise((resolve) => window.addEventListener('popstate', resolve, { once: true }));
    });
    expect(screen.getByRole('heading', { level: 1, name: 'Dashboard' })).toBeInTheDocument();
    expect(search).toBeEnabled();
  });

  it('shows no sections for a role it does not know', async () => {
    serve();
    renderFrame('Auditor');
    expect(await screen.findByText('No sections to show')).toBeInTheDocument();
    expect(sidebarLabels()).toEqual([]);
  });
});

describe('console frame: workstation list and banners', () => {
  it('fills the health pill from the loaded rows', async () => {
    serve({ vms: [record('1', 'Online'), record('2', 'Error'), record('3', 'online')] });
    renderFrame('SuperAdministrator');
    expect(await within(screen.getByRole('banner')).findByText('1 needs attention')).toBeInTheDocument();
  });

  it('shows the red banner with "Retry", which reloads and clears it', async () => {
    let calls = 0;
    server.use(
      http.get(api('/api/tab-permissions/me'), () => HttpResponse.json([])),
      http.get(api('/api/vms'), () =>
        ++calls === 1
          ? HttpResponse.json({ message: 'Database unavailable.' }, { status: 503 })
          : HttpResponse.json({ items: [record('1', 'Online'), record('2', 'Online')], totalCount: 2 }),
      ),
    );
    const user = userEvent.setup();
    renderFrame('SuperAdministrator');
    const banner = await screen.findByRole('alert');
    expect(banner).toHaveTextContent('Could not load virtual machines');
    expect(banner).toHaveTextContent('Database unavailable. The list below is not showing this estate.');
    await user.click(within(banner).getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('2 VMs healthy')).toBeInTheDocument();
    expect(screen.queryByText('Could not load virtual machines')).not.toBeInTheDocument();
  });

  it('shows the blue password-change banner without a button', async () => {
    serve();
    renderFrame('SuperAdministrator', () =>
      Promise.reject(new ApiError('You must change your password.', 403, 'password_change_required')),
    );
    const banner = (await screen.findByText('Password change required')).closest('[role="status"]');
    expect(banner).not.toBeNull();
    expect(banner).toHaveTextContent(
      'You must change your password. Open the profile menu at the bottom of the sidebar and choose Change Password.',
    );
    expect(within(banner as HTMLElement).queryByRole('button')).not.toBeInTheDocument();
    // Only the banner and the profile menu's way to change it: no sections, no page, no verdict
    // built from the refusal.
    expect(sidebarLabels()).toEqual([]);
    expect(screen.getByRole('button', { name: 'Profile menu' })).toBeInTheDocument();
    expect(screen.queryByText('No VMs enrolled')).not.toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: /Welcome back/ })).not.toBeInTheDocument();
  });

  it('uses the fallback text when the failure has no message', async () => {
    serve();
    renderFrame('SuperAdministrator', () => Promise.reject(new Error('')));
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Failed to load virtual machines. The list below is not showing this estate.',
    );
  });
});

describe('console frame: narrow window and theme', () => {
  function stubWidth(narrow: boolean): { widen: () => void } {
    const listeners = new Set<() => void>();
    let matches = narrow;
    window.matchMedia = ((query: string) => ({
      get matches() {
        return query === '(max-width: 860px)' ? matches : false;
      },
      media: query,
      addEventListener: (_: string, l: () => void) => listeners.add(l),
      removeEventListener: (_: string, l: () => void) => listeners.delete(l),
    })) as unknown as typeof window.matchMedia;
    return {
      widen: () => {
        matches = false;
        listeners.forEach((l) => l());
      },
    };
  }
  const realMatchMedia = window.matchMedia;
  afterEach(() => {
    window.matchMedia = realMatchMedia;
  });

  it('opens the drawer from the menu button; Escape, a choice and widening close it', async () => {
    const width = stubWidth(true);
    serve();
    const user = userEvent.setup();
    renderFrame('SuperAdministrator');
    expect(screen.queryByRole('navigation', { name: 'Sections' })).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Open navigation menu' }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Collapse sidebar' })).not.toBeInTheDocument();
    await user.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());

    await user.click(screen.getByRole('button', { name: 'Open navigation menu' }));
    await user.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Analytics' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(screen.getByRole('heading', { level: 1, name: 'Analytics' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Open navigation menu' }));
    act(() => width.widen());
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(screen.getByRole('navigation', { name: 'Sections' })).toBeInTheDocument();
  });

  it('collapses the sidebar to icons with their labels as names, and toggles the theme', async () => {
    document.documentElement.setAttribute('data-theme', 'light');
    serve();
    const user = userEvent.setup();
    renderFrame('SuperAdministrator');
    await user.click(screen.getByRole('button', { name: 'Collapse sidebar' }));
    expect(screen.queryByText('WORK VISIBLE. TEAMS STRONGER.')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Live Monitoring' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Toggle colour theme' }));
    expect(document.documentElement).toHaveAttribute('data-theme', 'dark');
    expect(document.documentElement).toHaveClass('dark');
    expect(localStorage.getItem('kw-theme')).toBe('dark');
  });
});

describe('console frame: Orvin AI', () => {
  it('the top bar button opens and closes the panel, which reads the estate rows', async () => {
    window.history.replaceState(null, '', '/settings');
    serve({ vms: [record('1', 'Online'), record('2', 'Offline'), record('3', 'Error')] });
    const user = userEvent.setup();
    renderFrame('SuperAdministrator');
    const button = await screen.findByRole('button', { name: 'Orvin AI' });
    expect(button).toHaveAttribute('aria-pressed', 'false');

    await user.click(button);
    const panel = screen.getByRole('complementary', { name: 'Orvin AI' });
    await waitFor(() => expect(within(panel).getByText('1 / 3')).toBeInTheDocument());
    expect(within(panel).getByText('Rule-based system insights')).toBeInTheDocument();
    expect(button).toHaveAttribute('aria-pressed', 'true');

    await user.click(within(panel).getByRole('button', { name: 'Close Orvin AI' }));
    expect(screen.queryByRole('complementary', { name: 'Orvin AI' })).toBeNull();
    await user.click(button);
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('complementary', { name: 'Orvin AI' })).toBeNull();
  });
});
