import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { publishLiveFigures } from '../realtime/viewing/liveFigures';
import { FrameTestProviders, frameValues, renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import type { WorkstationRow } from '../workstations/types';
import { WorkstationDrawer } from './WorkstationDrawer';

const server = startServiceServer();

const quietPresence = http.get(api('/api/vms/m1/presence'), () =>
  HttpResponse.json({ notificationState: 'MonitoringActive', activeViewerCount: 0 }),
);

function drawer(row: WorkstationRow, role = 'SuperAdministrator') {
  const props = { onClose: vi.fn(), onOpenStream: vi.fn(), onReload: vi.fn() };
  const view = renderInFrame(<WorkstationDrawer row={row} {...props} />, { session: { role } });
  const rerow = (next: WorkstationRow): void =>
    view.rerender(
      <FrameTestProviders values={frameValues({ session: { role } })}>
        <WorkstationDrawer row={next} {...props} />
      </FrameTestProviders>,
    );
  return { ...props, rerow, user: userEvent.setup() };
}

const section = (name: string): HTMLElement => screen.getByRole('region', { name });

describe('workstation drawer', { timeout: 20_000 }, () => {
  it('a failed password load offers Retry and nothing that could overwrite it', async () => {
    let fail = true;
    server.use(
      quietPresence,
      http.get(api('/api/vms/m1/uninstall-password'), () =>
        fail
          ? HttpResponse.json({ message: 'boom' }, { status: 500 })
          : HttpResponse.json({ uninstallPassword: null }),
      ),
    );
    const { user } = drawer(workstationRow('m1'));
    const box = section('UNINSTALL PASSWORD');
    await within(box).findByText('Could not load the uninstall password.');
    expect(within(box).queryByRole('button', { name: /^(Set|Change|Clear)$/ })).toBeNull();
    fail = false;
    await user.click(within(box).getByRole('button', { name: 'Retry' }));
    await within(box).findByText('Not set — no password required to uninstall');
    expect(within(box).getByRole('button', { name: 'Set' })).toBeEnabled();
  });

  it('saves the trimmed password only from six characters, then masks, reveals and clears it', async () => {
    const saved: unknown[] = [];
    server.use(
      quietPresence,
      http.get(api('/api/vms/m1/uninstall-password'), () => HttpResponse.json({ uninstallPassword: null })),
      http.put(api('/api/vms/m1/uninstall-password'), async ({ request }) => {
        saved.push(((await request.json()) as { password: unknown }).password);
        return new HttpResponse(null, { status: 204 });
      }),
    );
    const { user } = drawer(workstationRow('m1'));
    const box = section('UNINSTALL PASSWORD');
    await user.click(await within(box).findByRole('button', { name: 'Set' }));
    const field = within(box).getByRole('textbox', { name: 'New uninstall password' });
    expect(field).toHaveFocus();
    await user.type(field, '  abcde  ');
    expect(within(box).getByRole('button', { name: 'Save' })).toBeDisabled();
    await user.clear(field);
    await user.type(field, '  abcdef  ');
    await user.click(within(box).getByRole('button', { name: 'Save' }));
    expect(await within(box).findByLabelText('Uninstall password')).toHaveTextContent('••••••');
    expect(saved).toEqual(['abcdef']);
    await user.click(within(box).getByRole('button', { name: 'Reveal' }));
    expect(within(box).getByLabelText('Uninstall password')).toHaveTextContent('abcdef');
    await user.click(within(box).getByRole('button', { name: 'Change' }));
    await user.click(within(box).getByRole('button', { name: 'Clear' }));
    await within(box).findByText('Not set — no password required to uninstall');
    expect(saved).toEqual(['abcdef', null]);
  });

  it('shows Offline after a disconnect until the row itself changes', async () => {
    server.use(
      quietPresence,
      http.get(api('/api/vms/m1/uninstall-password'), () => HttpResponse.json({ uninstallPassword: null })),
      http.post(api('/api/vms/m1/disconnect'), () => HttpResponse.json({ ok: true })),
    );
    const row = workstationRow('m1');
    const { user, rerow } = drawer(row);
    const disconnect = screen.getByRole('button', { name: 'Disconnect' });
    await user.click(disconnect);
    const badge = (): Element => document.querySelector('[data-status]')!;
    await vi.waitFor(() => expect(badge()).toHaveAttribute('data-status', 'offline'));
    expect(screen.getByRole('button', { name: 'Disconnect' })).toBeDisabled();
    // The same row again (an unrelated re-render) keeps the override …
    rerow(row);
    expect(badge()).toHaveAttribute('data-status', 'offline');
    // … a later word from the service about the machine ends it.
    rerow({ ...row });
    expect(badge()).toHaveAttribute('data-status', 'connected');
  });

  it('without Super Administrator: no Disconnect, password or Danger Zone; tokens stay', async () => {
    server.use(
      quietPresence,
      http.post(api('/api/vms/m1/enrollment-tokens'), () =>
        HttpResponse.json({ token: 'tok-123', expiresUtc: '2026-06-01T12:00:00Z' }),
      ),
    );
    const { user } = drawer(workstationRow('m1'), 'Administrator');
    expect(screen.queryByRole('button', { name: 'Disconnect' })).toBeNull();
    expect(screen.queryByRole('region', { name: 'UNINSTALL PASSWORD' })).toBeNull();
    expect(screen.queryByRole('region', { name: 'DANGER ZONE' })).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Generate enrollment token' }));
    expect(await screen.findByLabelText('Enrollment Token')).toHaveTextContent('tok-123');
    expect(screen.getByLabelText('Virtual Machine ID')).toHaveTextContent('m1');
  });

  it('a machine that is not connected is never asked for presence and has no metrics', async () => {
    let presenceReads = 0;
    server.use(
      http.get(api('/api/vms/m1/presence'), () => {
        presenceReads += 1;
        return HttpResponse.json({ notificationState: 'MonitoringActive', activeViewerCount: 0 });
      }),
      http.get(api('/api/vms/m1/uninstall-password'), () => HttpResponse.json({ uninstallPassword: null })),
    );
    const { user } = drawer(workstationRow('m1', { status: 'offline' }));
    expect(screen.queryByText(/Monitoring (System )?Active/)).toBeNull();
    await user.click(screen.getByRole('tab', { name: 'Metrics' }));
    expect(screen.getByText('VM is offline')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Offline' })).toBeDisabled();
    expect(presenceReads).toBe(0);
  });

  it('stream quality shows measured figures only while a session of the machine publishes them', async () => {
    server.use(
      quietPresence,
      http.get(api('/api/vms/m1/uninstall-password'), () => HttpResponse.json({ uninstallPassword: null })),
    );
    const { user } = drawer(workstationRow('m1'));
    await user.click(screen.getByRole('tab', { name: 'Metrics' }));
    const quality = screen.getByRole('group', { name: 'STREAM QUALITY' });
    expect(within(quality).getAllByText('—').length).toBeGreaterThanOrEqual(4);
    act(() =>
      publishLiveFigures('m1', { resolution: '1280×720', fps: '24', bitrate: '1.10 Mbps', latency: '9 ms' }),
    );
    expect(await within(quality).findByText('24 FPS')).toBeInTheDocument();
    expect(within(quality).getByText('1280×720')).toBeInTheDocument();
  });

  it('hosted tabs without a panel say so; revoking asks first, naming the thumbprint', async () => {
    let revoked = 0;
    const cert = {
      id: 'c1',
      thumbprint: 'AB12CD34EF56AB12CD34EF56AB12CD34EF56AB12',
      status: 'Active',
      issuedUtc: '2026-01-01T00:00:00Z',
      expiresUtc: '2099-01-01T00:00:00Z',
    };
    server.use(
      quietPresence,
      http.get(api('/api/vms/m1/uninstall-password'), () => HttpResponse.json({ uninstallPassword: null })),
      http.get(api('/api/vms/m1/certificates'), () =>
        HttpResponse.json(revoked ? [{ ...cert, status: 'Revoked' }] : [cert]),
      ),
      http.post(api('/api/vms/certificates/c1/revoke'), () => {
        revoked += 1;
        return HttpResponse.json({ ok: true });
      }),
    );
    const { user } = drawer(workstationRow('m1'));
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'Overview',
      'Policy',
      'Guard',
      'Software',
      'Metrics',
      'Activity',
      'Recordings',
      'Report',
      'Certificates',
    ]);
    await user.click(screen.getByRole('tab', { name: 'Policy' }));
    expect(screen.getByText('Not available yet')).toBeInTheDocument();

    await user.click(screen.getByRole('tab', { name: 'Certificates' }));
    expect(await screen.findByText('AB12CD34EF56AB12…')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Revoke' }));
    const confirm = await screen.findByRole('alertdialog');
    expect(confirm).toHaveTextContent(cert.thumbprint);
    expect(revoked).toBe(0);
    await user.click(within(confirm).getByRole('button', { name: 'Revoke certificate' }));
    await screen.findByText('Revoked');
    expect(revoked).toBe(1);
    expect(screen.queryByRole('button', { name: 'Revoke' })).toBeNull();
  });
});
