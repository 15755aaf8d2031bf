import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { EmployeesPage } from './EmployeesPage';
import type { EmployeeAccount } from './types';

const server = startServiceServer();

const ROWS = [
  workstationRow('v1', { employee: 'Jane Doe', vm: 'ENG-01', dept: 'Engineering', status: 'connected' }),
  workstationRow('v2', { employee: 'Omar Diaz', vm: 'FIN-02', dept: 'Finance', status: 'offline' }),
];

const account = (over: Partial<EmployeeAccount> = {}): EmployeeAccount => ({
  id: 'a1',
  displayName: 'Jane Doe',
  email: 'jane@orvalis.test',
  status: 'Active',
  mustChangePassword: false,
  virtualMachineId: 'v1',
  lastLoginUtc: null,
  avatarUrl: null,
  ...over,
});

function renderPage(role = 'SuperAdministrator') {
  return renderInFrame(<EmployeesPage />, { session: { role }, estate: { rows: ROWS } });
}

describe('Employees page', { timeout: 20000 }, () => {
  it('hides the accounts panel when the service refuses the list, and offers live view only when connected', async () => {
    server.use(
      http.get(api('/api/employee-accounts'), () =>
        HttpResponse.json({ message: 'No access.' }, { status: 403 }),
      ),
    );
    const { frame } = renderPage('ReadOnlyMonitor');
    await waitFor(() => expect(screen.queryByText('Loading accounts…')).toBeNull());
    expect(screen.queryByText('Employee accounts & GitHub Guard')).toBeNull();
    expect(screen.getByText('Showing 2 of 2 employees')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Add Workstation' })).toBeNull();

    const offline = screen.getByRole('row', { name: /Omar Diaz/ });
    const view = within(offline).getByRole('button', { name: 'View VM' });
    expect(view).toBeDisabled();
    expect(view).toHaveAttribute('title', 'VM is Offline');
    await userEvent.click(
      within(screen.getByRole('row', { name: /Jane Doe/ })).getByRole('button', { name: 'View VM' }),
    );
    expect(frame.estate.openStreamWindow).toHaveBeenCalledWith(ROWS[0]);
  });

  it('creates an account without a blank job title and hands its password over once', async () => {
    const user = userEvent.setup({ delay: null });
    let accounts = [account({ virtualMachineId: 'gone' })];
    let sent: Record<string, unknown> | null = null;
    server.use(
      http.get(api('/api/employee-accounts'), () => HttpResponse.json(accounts)),
      http.post(api('/api/employee-accounts'), async ({ request }) => {
        sent = (await request.json()) as Record<string, unknown>;
        const created = account({
          id: 'a2',
          displayName: 'Omar Diaz',
          email: 'omar@orvalis.test',
          virtualMachineId: 'v2',
          mustChangePassword: true,
        });
        accounts = [...accounts, created];
        return HttpResponse.json(
          { employee: created, temporaryPassword: 'HandOver123456ab' },
          { status: 201 },
        );
      }),
    );
    renderPage();
    const table = await screen.findByRole('table', { name: 'Employee accounts' });
    expect(within(table).getByText('Unknown machine')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Add Workstation' })).toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: 'Add employee' }));
    const dialog = await screen.findByRole('dialog', { name: 'Add employee' });
    await user.type(within(dialog).getByLabelText('FULL NAME'), ' Omar Diaz ');
    await user.type(within(dialog).getByLabelText('EMAIL'), 'omar@orvalis.test');
    await user.type(within(dialog).getByLabelText('JOB TITLE (optional)'), '   ');
    await user.click(within(dialog).getByRole('button', { name: 'Create account & generate password' }));
    expect(within(dialog).getByText('Name, email and a machine are all required.')).toBeInTheDocument();
    expect(sent).toBeNull();

    await user.selectOptions(within(dialog).getByLabelText('ASSIGNED MACHINE'), 'FIN-02 · Finance');
    await user.click(within(dialog).getByRole('button', { name: 'Create account & generate password' }));
    expect(await within(dialog).findByText('HandOver123456ab')).toBeInTheDocument();
    expect(sent).toEqual({ email: 'omar@orvalis.test', displayName: 'Omar Diaz', virtualMachineId: 'v2' });
    await user.click(within(dialog).getByRole('button', { name: 'Done' }));
    expect(screen.queryByText('HandOver123456ab')).toBeNull();
    const row = await within(table).findByRole('row', { name: /omar@orvalis\.test/ });
    expect(within(row).getByText('temp password')).toBeInTheDocument();
    expect(within(row).getByText('FIN-02')).toBeInTheDocument();
  });
});
