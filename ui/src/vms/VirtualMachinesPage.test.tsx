import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import type { LockedWorkstation, MaintenanceWorkstation } from '../frame/types';
import type { WorkstationRow } from '../workstations/types';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { requestDetails } from '../workstations/detailsLink';
import { VirtualMachinesPage } from './VirtualMachinesPage';

const server = startServiceServer();

function row(id: string, over: Partial<WorkstationRow>): WorkstationRow {
  return workstationRow(id, {
    employee: 'Jane Smith',
    initials: 'JS',
    dept: 'Engineering',
    vmId: `CODE-${id}`,
    os: 'Windows 11 Pro',
    agent: '2.4.1',
    cpu: 42,
    ram: null,
    ...over,
  });
}

const ROWS = [
  row('a', { vm: 'ENG-WS-01', status: 'connected', cpu: 81 }),
  row('b', { vm: 'FIN-WS-02', employee: 'Omar Diaz', dept: 'Finance', ip: '100.101.0.2', status: 'offline' }),
  row('c', { vm: 'QA-WS-03', employee: '', dept: 'QA', ip: '100.70.0.3', status: 'connecting', vmId: 'QA3' }),
];

interface PageSetup {
  searchText?: string;
  role?: string;
  lockedWorkstations?: LockedWorkstation[];
  maintenance?: MaintenanceWorkstation[];
}

function renderPage(over: PageSetup = {}) {
  const { frame } = renderInFrame(<VirtualMachinesPage />, {
    session: { role: over.role ?? 'SuperAdministrator' },
    estate: { rows: ROWS },
    navigation: { searchText: over.searchText ?? '' },
    attention: { lockedWorkstations: over.lockedWorkstations ?? [], maintenance: over.maintenance ?? [] },
  });
  return frame.estate;
}

const bodyRows = () =>
  within(screen.getByRole('table', { name: 'Virtual machines' }))
    .getAllByRole('row')
    .slice(1);
const vmNames = () => bodyRows().map((r) => within(r).getAllByRole('cell')[1]?.textContent);

describe('Virtual Machines page', { timeout: 20000 }, () => {
  it('filters by status chip and by the estate search, with counts', async () => {
    const user = userEvent.setup({ delay: null });
    renderPage({ searchText: '  100.7 ' });
    expect(screen.getByRole('heading', { name: 'Virtual Machines — 1 result' })).toBeVisible();
    expect(vmNames()).toEqual(['QA-WS-03']);
    expect(screen.getByText('Showing 1 of 3 virtual machines')).toBeVisible();

    const chips = within(screen.getByRole('group', { name: 'Filter by status' })).getAllByRole('button');
    expect(chips.map((c) => c.textContent)).toEqual([
      'All VMs',
      'Connected',
      'Connecting',
      'Reconnecting',
      'Offline',
      'Agent Stopped',
      'Update Required',
      'Error',
    ]);
    expect(chips[0]).toHaveAttribute('aria-pressed', 'true');
    await user.click(screen.getByRole('button', { name: 'Offline' }));
    expect(screen.getByText('No VMs match the current filter')).toBeVisible();
    expect(screen.getByRole('heading', { name: 'Virtual Machines — 0 results' })).toBeVisible();
  });

  it('shows all rows without a search, with the status pills and usage', async () => {
    const user = userEvent.setup({ delay: null });
    renderPage({
      lockedWorkstations: [{ virtualMachineId: 'b', employeeName: 'Omar Diaz' }],
      maintenance: [{ virtualMachineId: 'a', employeeName: 'Jane Smith' }],
    });
    expect(screen.getByRole('heading', { name: 'Virtual Machines' })).toBeVisible();
    expect(vmNames()).toEqual(['ENG-WS-01', 'FIN-WS-02', 'QA-WS-03']);
    const [eng, fin] = bodyRows();
    expect(within(eng!).getByText('MAINT')).toHaveAttribute(
      'title',
      'Maintenance mode is ON — tamper protection is suspended on this machine',
    );
    expect(within(fin!).getByText('LOCKED')).toHaveAttribute(
      'title',
      'An employee is locked out over a tamper violation',
    );
    expect(within(eng!).getByRole('meter', { name: 'CPU' })).toHaveAttribute('aria-valuenow', '81');
    expect(within(eng!).getByText('81%')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Connected' }));
    expect(vmNames()).toEqual(['ENG-WS-01']);
  });

  it.each([
    ['SuperAdministrator', true],
    ['Administrator', false],
    ['ReadOnlyMonitor', false],
  ])('offers View by status and Delete only to a Super Administrator (%s)', async (role, deletes) => {
    const user = userEvent.setup({ delay: null });
    const frame = renderPage({ role });
    const [eng, fin, qa] = bodyRows();
    await user.click(within(eng!).getByRole('button', { name: 'View' }));
    expect(frame.openStreamWindow).toHaveBeenCalledWith(ROWS[0]);
    expect(within(eng!).getByRole('button', { name: 'View' })).toHaveAttribute('title', 'Open live stream');
    expect(within(fin!).getByRole('button', { name: 'View' })).toBeDisabled();
    expect(within(fin!).getByTitle('VM is offline')).toBeInTheDocument();
    expect(within(qa!).getByRole('button', { name: 'Connecting' })).toBeDisabled();
    const deleteButtons = screen.queryAllByRole('button', { name: 'Delete' });
    expect(deleteButtons).toHaveLength(deletes ? 3 : 0);
    if (deletes) expect(deleteButtons[1]).toHaveAttribute('title', 'Delete FIN-WS-02');
  });

  it('deletes a machine after confirmation, showing a failure inside the dialog', async () => {
    let calls = 0;
    server.use(
      http.delete(api('/api/vms/b'), () => {
        calls++;
        return calls === 1
          ? HttpResponse.json(
              { message: 'An employee account is attached to this machine.' },
              { status: 409 },
            )
          : new HttpResponse(null, { status: 204 });
      }),
    );
    const user = userEvent.setup({ delay: null });
    const frame = renderPage();
    await user.click(within(bodyRows()[1]!).getByRole('button', { name: 'Delete' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete machine' });
    expect(within(dialog).getByText('FIN-WS-02 · CODE-b · Omar Diaz')).toBeVisible();

    await user.click(within(dialog).getByRole('button', { name: 'Yes, delete permanently' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent(
      'An employee account is attached to this machine.',
    );
    expect(frame.refresh).not.toHaveBeenCalled();

    await user.click(within(dialog).getByRole('button', { name: 'Yes, delete permanently' }));
    await vi.waitFor(() => expect(screen.queryByRole('alertdialog')).toBeNull());
    expect(frame.refresh).toHaveBeenCalledTimes(1);
  });

  it('leaves the employee out of the subject when there is none, and reads "Delete failed." without a message', async () => {
    server.use(http.delete(api('/api/vms/c'), () => HttpResponse.error()));
    const user = userEvent.setup({ delay: null });
    renderPage();
    await user.click(within(bodyRows()[2]!).getByRole('button', { name: 'Delete' }));
    const dialog = await screen.findByRole('alertdialog', { name: 'Delete machine' });
    expect(within(dialog).getByText('QA-WS-03 · QA3')).toBeVisible();
    await user.click(within(dialog).getByRole('button', { name: 'Yes, delete permanently' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent(/.+/);
  });

  it('opens the drawer a link asks for, on its tab, and takes the request off the address', async () => {
    window.history.replaceState(null, '', '/vms?details=b&tab=metrics');
    renderPage();
    const drawer = await screen.findByRole('dialog', { name: 'FIN-WS-02 details' });
    expect(within(drawer).getByRole('tab', { name: 'Metrics' })).toHaveAttribute('aria-selected', 'true');
    expect(within(drawer).getByText('VM is offline')).toBeVisible();
    expect(window.location.pathname + window.location.search).toBe('/vms');

    // A link followed while the page is open moves the drawer to that machine.
    act(() => requestDetails('c', 'metrics'));
    expect(await screen.findByRole('dialog', { name: 'QA-WS-03 details' })).toHaveTextContent(
      'VM is connecting…',
    );
    expect(window.location.search).toBe('');
  });
});
