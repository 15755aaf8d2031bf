// The employee page's Manage drawer hosts the per-machine guard panel, wired through the composition
// root: holders of ManageGitHubGuard edit it there, everyone else reads it.
import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { EmployeesPage } from '../employees/EmployeesPage';
import { EmployeeGuardPanelContext } from '../employees/guardPanelSlot';
import type { EmployeeAccount } from '../employees/types';
import { POLICY_TOGGLE_KEYS, type PolicyToggles } from '../monitoring/types';
import { filterPolicy } from '../policies/filter/testFixtures';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { ReadOnlyRegion } from '../kit/readOnly';
import { EMPLOYEE_GUARD_PANEL } from './drawerPanels';

const server = startServiceServer();

const ACCOUNT: EmployeeAccount = {
  id: 'e1',
  displayName: 'Jane Doe',
  email: 'jane@orvalis.test',
  status: 'Active',
  mustChangePassword: false,
  virtualMachineId: 'vm1',
  lastLoginUtc: null,
  avatarUrl: null,
};

function serve(): void {
  const toggles = Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, false])) as PolicyToggles;
  server.use(
    http.get(api('/api/employee-accounts'), () => HttpResponse.json([ACCOUNT])),
    http.get(api('/api/monitoring-policies/vm/vm1/effective'), () =>
      HttpResponse.json({ toggles, version: 1, virtualMachineId: null }),
    ),
    http.get(api('/api/web-filter-policies/vm/vm1'), () => HttpResponse.json(filterPolicy())),
    http.get(api('/api/web-filter-policies/vm/vm1/github-accounts'), () =>
      HttpResponse.json({ logins: ['octocat'], version: 1 }),
    ),
    http.get(api('/api/guard-status/vm1'), () => HttpResponse.json({ message: 'none' }, { status: 404 })),
  );
}

async function openManage(
  granted: readonly string[],
  readOnly = false,
  role = 'Administrator',
): Promise<HTMLElement> {
  serve();
  renderInFrame(
    <ReadOnlyRegion readOnly={readOnly}>
      <EmployeeGuardPanelContext.Provider value={EMPLOYEE_GUARD_PANEL}>
        <EmployeesPage />
      </EmployeeGuardPanelContext.Provider>
    </ReadOnlyRegion>,
    {
      session: { role },
      access: { capabilities: { has: (name) => granted.includes(name), loaded: true } },
    },
  );
  await userEvent.setup().click(await screen.findByRole('button', { name: 'Manage Jane Doe' }));
  const drawer = await screen.findByRole('dialog', { name: 'Manage Jane Doe' });
  await within(drawer).findByText(/GitHub Guard & controls/);
  return drawer;
}

describe('the guard panel in the Manage drawer', { timeout: 20_000 }, () => {
  it('lets a holder of ManageGitHubGuard edit the machine of the account', async () => {
    const drawer = await openManage(['ManageGitHubGuard']);
    expect(within(drawer).getByRole('button', { name: 'Enforce (block)' })).toBeEnabled();
    expect(within(drawer).getByRole('button', { name: /Save guard policy/ })).toBeInTheDocument();
  });

  it('shows it read-only without the permission', async () => {
    const drawer = await openManage([]);
    expect(within(drawer).getByRole('button', { name: 'Enforce (block)' })).toBeDisabled();
    expect(
      within(drawer).getByText("You have read-only access to this machine's guard policy."),
    ).toBeInTheDocument();
  });

  it('on a read-only Employees tab keeps the guard and the account read-only whatever the permission', async () => {
    const drawer = await openManage(['ManageGitHubGuard'], true, 'SuperAdministrator');
    expect(within(drawer).getByRole('button', { name: 'Enforce (block)' })).toBeDisabled();
    expect(within(drawer).getByRole('button', { name: 'Generate password' })).toBeDisabled();
  });
});
