import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setEmployeeToken } from '../service/employeeClient';
import type { EmployeeProfile } from '../session/types';
import { api, startServiceServer } from '../test/serviceServer';
import { quietWorkspace } from '../test/workspaceHandlers';
import { EmployeeWorkspace } from './EmployeeWorkspace';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

const PROFILE: EmployeeProfile = {
  displayName: 'Eve Example',
  email: 'eve@example.com',
  jobTitle: 'Designer',
  phone: '+1 555 0100',
  avatarUrl: null,
  status: 'Active',
  mustChangePassword: false,
  audioConsentGrantedUtc: null,
  remoteControlConsentGrantedUtc: '2026-03-01T09:00:00Z',
  microphoneConsentGrantedUtc: null,
};

function Harness({ initial = PROFILE }: { initial?: EmployeeProfile }) {
  const [profile, setProfile] = useState(initial);
  return <EmployeeWorkspace profile={profile} onProfileChange={setProfile} onSignOut={() => undefined} />;
}

function renderWorkspace(...handlers: Parameters<typeof server.use>) {
  setEmployeeToken('held');
  server.use(...handlers, ...quietWorkspace);
  const user = userEvent.setup();
  render(<Harness />);
  return user;
}

afterEach(() => setEmployeeToken(null));

describe('workspace shell and search palette', () => {
  it('opens by Ctrl+K, filters, moves by arrows, chooses with Enter and focuses the named field', async () => {
    const user = renderWorkspace();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Hi, Eve');
    await user.keyboard('{Control>}k{/Control}');
    const field = screen.getByRole('combobox', { name: 'Search pages and actions' });
    expect(field).toHaveFocus();
    expect(within(screen.getByRole('listbox')).getAllByRole('option')).toHaveLength(6);

    await user.type(field, 'pro');
    const options = within(screen.getByRole('listbox')).getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual([
      'ProfilePage',
      'Top applicationsMy Activity',
      'Change passwordProfile',
      'Upload photoProfile',
      'Edit name, job title or phoneProfile',
    ]);
    await user.keyboard('{ArrowDown}{ArrowDown}{ArrowUp}{ArrowDown}');
    expect(options[2]).toHaveAttribute('aria-selected', 'true');
    await user.keyboard('{Enter}');

    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent('Profile');
    expect(field).toHaveValue('');
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    await waitFor(() => expect(screen.getByLabelText('Current password')).toHaveFocus());
    expect(screen.getByRole('button', { name: 'Profile' })).toHaveAttribute('aria-current', 'page');
  });

  it('says when nothing matches, and Escape closes the list', async () => {
    const user = renderWorkspace();
    const field = screen.getByRole('combobox', { name: 'Search pages and actions' });
    await user.type(field, ' quasar ');
    expect(screen.getByText('Nothing matches “quasar”.')).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByText(/Nothing matches/)).not.toBeInTheDocument();
  });
});

describe('profile and consent', () => {
  it('sends an emptied job title and phone as null so that they are cleared', async () => {
    const sent: unknown[] = [];
    const user = renderWorkspace(
      http.put(api('/api/employee/me'), async ({ request }) => {
        const body = (await request.json()) as Record<string, unknown>;
        sent.push(body);
        return HttpResponse.json({ ...PROFILE, displayName: body.displayName, jobTitle: '', phone: null });
      }),
    );
    await user.click(screen.getByRole('button', { name: 'Profile' }));
    await user.clear(screen.getByLabelText('Job title'));
    await user.clear(screen.getByLabelText('Phone'));
    await user.type(screen.getByLabelText('Name'), '  ');
    await user.click(screen.getByRole('button', { name: 'Save Profile' }));
    expect(await screen.findByRole('button', { name: 'Saved ✓' })).toBeInTheDocument();
    expect(sent).toEqual([{ displayName: 'Eve Example', jobTitle: null, phone: null }]);
    // The sidebar follows the returned profile.
    expect(within(screen.getByRole('navigation')).getByText('Employee')).toBeInTheDocument();
  });

  it('removes the photo with null', async () => {
    const sent: unknown[] = [];
    setEmployeeToken('held');
    server.use(
      http.put(api('/api/employee/me/avatar'), async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ ...PROFILE, avatarUrl: null });
      }),
      ...quietWorkspace,
    );
    const user = userEvent.setup();
    render(<Harness initial={{ ...PROFILE, avatarUrl: 'data:image/png;base64,AAAA' }} />);
    await user.click(screen.getByRole('button', { name: 'Profile' }));
    await user.click(screen.getByRole('button', { name: 'Remove' }));
    expect(await screen.findByRole('button', { name: 'Upload photo' })).toBeInTheDocument();
    expect(sent).toEqual([{ avatarUrl: null }]);
  });

  it('withdraws a consent, shows the service error of a failed grant, and keeps the state', async () => {
    const sent: unknown[] = [];
    const user = renderWorkspace(
      http.put(api('/api/employee/consent/remote-control'), async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ ...PROFILE, remoteControlConsentGrantedUtc: null });
      }),
      http.put(api('/api/employee/consent/audio'), () =>
        HttpResponse.json({ message: 'Audio is not offered here.' }, { status: 409 }),
      ),
    );
    await user.click(screen.getByRole('button', { name: 'Consent & Privacy' }));
    expect(screen.getByText(/^Granted /)).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Withdraw remote control consent' }));
    expect(await screen.findByRole('button', { name: 'Grant remote control consent' })).toBeInTheDocument();
    expect(sent).toEqual([{ granted: false }]);
    expect(screen.queryByText(/^Granted /)).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Grant audio (two-way) consent' }));
    expect(await screen.findByText('Audio is not offered here.')).toBeInTheDocument();
    expect(screen.getAllByText('Not consented')).toHaveLength(3);
  });
});

describe('breaks and calendar', () => {
  it('starts a break shared by both cards and the bell, and ends it', async () => {
    const started: unknown[] = [];
    let active: object | null = null;
    const user = renderWorkspace(
      http.get(api('/api/employee/breaks/active'), () =>
        active ? HttpResponse.json(active) : new HttpResponse('', { status: 200 }),
      ),
      http.post(api('/api/employee/breaks/start'), async ({ request }) => {
        started.push(await request.json());
        active = { startedUtc: new Date().toISOString(), plannedDurationSeconds: 1800, endedUtc: null };
        return HttpResponse.json(active);
      }),
      http.post(api('/api/employee/breaks/end'), () => {
        active = null;
        return HttpResponse.json({ ended: true });
      }),
    );
    const take = await screen.findByRole('button', { name: 'Take a Break' });
    await waitFor(() => expect(take).toBeEnabled());
    expect(screen.getByRole('radio', { name: '15m' })).toBeChecked();
    await user.click(screen.getByRole('radio', { name: '30m' }));
    await user.click(take);
    expect(await screen.findByText('You are on a break.')).toBeInTheDocument();
    expect(started).toEqual([{ plannedDurationSeconds: 1800, reason: null }]);
    expect(screen.getByText('of 30 min · screen keeps recording')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Status, 1 update' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Schedule' }));
    await user.click(await screen.findByRole('button', { name: 'End Break' }));
    expect(await screen.findByText('You are currently working.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Status' })).toBeInTheDocument();
  });

  it('shows a failed month as a failure with Retry, not as a month without work', async () => {
    let fail = true;
    const user = renderWorkspace(
      http.get(api('/api/employee/calendar'), () =>
        fail
          ? HttpResponse.json({ message: 'Calendar store offline.' }, { status: 503 })
          : HttpResponse.json({ days: [{ date: new Date().toISOString(), totalSeconds: 3725 }] }),
      ),
    );
    await user.click(screen.getByRole('button', { name: 'Schedule' }));
    expect(await screen.findByText('Could not load the calendar')).toBeInTheDocument();
    expect(screen.queryByText(/worked this month/)).not.toBeInTheDocument();
    fail = false;
    await user.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText(/worked this month/)).toHaveTextContent('1 day worked this month');
    expect(screen.getByRole('gridcell', { name: /, today: 1h 2m worked$/ })).toBeInTheDocument();
  });
});

describe('productivity', () => {
  it('loads the trend from twice the period and shows a fall', async () => {
    const asked: string[] = [];
    const user = renderWorkspace(
      http.get(api('/api/employee/summary'), ({ request }) => {
        const days = new URL(request.url).searchParams.get('days')!;
        asked.push(days);
        const total = days === '1' ? 600 : 1600;
        return HttpResponse.json({
          totalSeconds: total,
          productiveSeconds: total / 2,
          neutralSeconds: total / 2,
          unproductiveSeconds: 0,
          unknownSeconds: 0,
          topApplications: [],
        });
      }),
    );
    await user.click(screen.getByRole('button', { name: 'My Activity' }));
    await user.click(await screen.findByRole('button', { name: 'This week' }));
    await user.click(await screen.findByRole('menuitemradio', { name: 'Today' }));
    // 600 now against 1600 - 600 = 1000 before: a fall of 40 %.
    expect(await screen.findByTitle('Tracked time compared with the previous period')).toHaveTextContent(
      '-40%',
    );
    expect(asked.slice(-2)).toEqual(['1', '2']);
    expect(asked.filter((d) => d === '2')).toHaveLength(1);
    expect(screen.getByRole('img', { name: 'Productive 50%, Neutral 50%' })).toBeInTheDocument();
    expect(screen.getByText('No application time recorded for this period yet.')).toBeInTheDocument();
  });
});
