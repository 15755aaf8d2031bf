import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { ManageDrawer } from './ManageDrawer';
import type { EmployeeAccount } from './types';

const server = startServiceServer();

const ACCOUNT: EmployeeAccount = {
  id: 'e1',
  displayName: 'Jane Doe',
  email: 'jane@orvalis.test',
  status: 'Active',
  mustChangePassword: false,
  virtualMachineId: 'vm-1',
  lastLoginUtc: null,
  avatarUrl: null,
};

function renderDrawer(role: string, account = ACCOUNT) {
  const onAccountChange = vi.fn();
  render(
    <ManageDrawer
      account={account}
      rows={[]}
      role={role}
      onAccountChange={onAccountChange}
      onClose={vi.fn()}
    />,
  );
  return onAccountChange;
}

describe('manage drawer', { timeout: 20000 }, () => {
  it('asks before generating a password, then hands it over once', async () => {
    const user = userEvent.setup({ delay: null });
    let calls = 0;
    server.use(
      http.post(api('/api/employee-accounts/e1/generate-password'), () => {
        calls += 1;
        return HttpResponse.json({
          employee: { ...ACCOUNT, mustChangePassword: true },
          temporaryPassword: `Temp-${calls}`,
        });
      }),
    );
    const onAccountChange = renderDrawer('SuperAdministrator');

    await user.click(screen.getByRole('button', { name: 'Generate password' }));
    const ask = await screen.findByRole('dialog', { name: 'Generate password' });
    expect(calls).toBe(0);
    await user.click(within(ask).getByRole('button', { name: 'Cancel' }));
    expect(calls).toBe(0);

    await user.click(screen.getByRole('button', { name: 'Generate password' }));
    await user.click(
      within(await screen.findByRole('dialog', { name: 'Generate password' })).getByRole('button', {
        name: 'Generate password',
      }),
    );
    expect(await screen.findByText('Temp-1')).toBeTruthy();
    expect(onAccountChange).toHaveBeenCalledWith(expect.objectContaining({ mustChangePassword: true }));
    await user.click(screen.getByRole('button', { name: 'Done' }));
    expect(screen.queryByText('Temp-1')).toBeNull();
    expect(screen.getByRole('button', { name: 'Email reset link' })).toBeTruthy();
  });

  it('keeps a failed confirmation open with the service message', async () => {
    const user = userEvent.setup({ delay: null });
    server.use(
      http.post(api('/api/employee-accounts/e1/disable'), () =>
        HttpResponse.json({ message: 'Only an active account can be disabled.' }, { status: 409 }),
      ),
    );
    renderDrawer('SuperAdministrator');
    await user.click(screen.getByRole('button', { name: 'Disable account' }));
    const dialog = await screen.findByRole('dialog', { name: 'Disable account' });
    await user.click(within(dialog).getByRole('button', { name: 'Disable account' }));
    expect(await within(dialog).findByText('Only an active account can be disabled.')).toBeTruthy();
  });

  it('offers no account actions to an administrator who may not manage accounts', () => {
    renderDrawer('Administrator', { ...ACCOUNT, status: 'PendingApproval' });
    expect(screen.queryByRole('button', { name: 'Approve' })).toBeNull();
    expect(screen.getByText('Only a Super Administrator can change employee accounts.')).toBeTruthy();
  });
});
