import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../../test/renderInFrame';
import { workstationRow } from '../../test/rows';
import type { WorkstationRow } from '../../workstations/types';
import type { LiveStatus } from '../../realtime/types';
import type { MaintenanceWorkstation } from '../types';
import type { AttentionAlert } from './alerts';
import { NotificationsButton } from './NotificationsButton';
import { NotificationsPanel, type NotificationsPanelProps } from './NotificationsPanel';

const row = (id: string, status: WorkstationRow['status']): WorkstationRow => workstationRow(id, { status });

const NOTE =
  'The current state of the machines on this page. The product has no alert history yet, so nothing here is a record of something already dealt with.';

describe('NotificationsPanel', () => {
  const alert: AttentionAlert = {
    kind: 'vmSilent',
    severity: 'warning',
    title: '1 machine is not reporting',
    body: 'VM-1',
  };
  it.each<[string, Partial<NotificationsPanelProps>, string[], string[]]>([
    [
      'a failed list load, even with rows and alerts',
      { listError: 'Database unavailable.', rowCount: 3, alerts: [alert] },
      ['Could not check for problems', 'Database unavailable.', 'This is not the same as there being none.'],
      ['1 machine is not reporting'],
    ],
    ['the first load', { loading: true, rowCount: 0 }, ['Checking the estate…'], ['Nothing to report']],
    [
      'a reload with rows already shown',
      { loading: true, rowCount: 1 },
      ['Nothing to report', '1 machine checked · no one on break.'],
      ['Checking the estate…'],
    ],
    ['nothing wrong', { rowCount: 12 }, ['Nothing to report', '12 machines checked · no one on break.'], []],
    [
      'an alert',
      { rowCount: 2, alerts: [alert] },
      ['1 machine is not reporting', 'VM-1'],
      ['Nothing to report'],
    ],
  ])('%s', (_name, props, shown, hidden) => {
    render(
      <NotificationsPanel
        alerts={[]}
        rowCount={0}
        listError={null}
        loading={false}
        linkFor={() => null}
        onFollow={() => {}}
        onDismiss={() => {}}
        dismissedCount={0}
        {...props}
      />,
    );
    expect(screen.getByRole('heading', { name: /Notifications/ })).toBeInTheDocument();
    for (const text of shown) expect(screen.getByText(text)).toBeInTheDocument();
    for (const text of hidden) expect(screen.queryByText(text)).not.toBeInTheDocument();
    expect(screen.getByText(NOTE)).toBeInTheDocument();
  });
});

function renderButton(over: {
  rows?: WorkstationRow[];
  liveStatus?: LiveStatus;
  maintenance?: MaintenanceWorkstation[];
}): ReturnType<typeof vi.fn> {
  const goToSection = vi.fn();
  renderInFrame(
    <>
      <NotificationsButton />
      <p>Elsewhere</p>
    </>,
    {
      estate: { rows: over.rows ?? [] },
      live: { liveStatus: over.liveStatus ?? 'live' },
      attention: { maintenance: over.maintenance ?? [] },
      navigation: { allowedSections: ['dashboard', 'vms', 'security'], goToSection },
    },
  );
  return goToSection;
}

describe('NotificationsButton', () => {
  it('names itself without a badge when all is well', () => {
    renderButton({ rows: [row('1', 'connected')] });
    const button = screen.getByRole('button', { name: 'Notifications' });
    expect(button.textContent).toBe('');
  });

  it('counts the alerts, opens the list, and closes on a press outside', async () => {
    const user = userEvent.setup();
    renderButton({
      rows: [row('1', 'offline'), row('2', 'error')],
      liveStatus: 'down',
      maintenance: [{ virtualMachineId: '2', employeeName: '' }],
    });
    const button = screen.getByRole('button', { name: '4 notifications' });
    expect(button).toHaveTextContent('4');

    await user.click(button);
    const titles = screen.getAllByRole('listitem').map((item) => item.querySelector('p')?.textContent);
    expect(titles).toEqual([
      '1 machine has protection suspended (maintenance mode)',
      'Live status is not updating',
      '1 machine is reporting an error',
      '1 machine is not reporting',
    ]);

    await user.click(screen.getByText('Elsewhere'));
    expect(screen.queryByText('Live status is not updating')).not.toBeInTheDocument();

    await user.click(button);
    expect(screen.getByText('Live status is not updating')).toBeInTheDocument();
    await user.click(button);
    expect(screen.queryByText('Live status is not updating')).not.toBeInTheDocument();
  });

  it('says "1 notification" in the singular', () => {
    renderButton({ rows: [row('1', 'updateRequired')] });
    expect(screen.getByRole('button', { name: '1 notification' })).toBeInTheDocument();
  });

  it('links each alert to where it is acted on, and keeps a dismissed one away until it changes', async () => {
    const user = userEvent.setup();
    const goToSection = renderButton({
      rows: [row('1', 'error'), row('2', 'connected')],
      liveStatus: 'down',
    });
    await user.click(screen.getByRole('button', { name: '2 notifications' }));
    // One machine in error: its drawer.
    await user.click(screen.getByRole('button', { name: 'Open details' }));
    expect(goToSection).toHaveBeenCalledWith('vms');
    expect(window.location.search).toBe('?details=1');
    window.history.replaceState(null, '', '/');

    await user.click(screen.getByRole('button', { name: '2 notifications' }));
    await user.click(screen.getByRole('button', { name: 'Dismiss: Live status is not updating' }));
    expect(screen.queryByText('Live status is not updating')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: '1 notification' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Dismiss: 1 machine is reporting an error' }));
    expect(screen.getByText('Nothing new')).toBeInTheDocument();
    expect(
      screen.getByText('2 dismissed alerts still apply; each shows again when it changes.'),
    ).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Notifications' })).toBeInTheDocument();
  });
});
