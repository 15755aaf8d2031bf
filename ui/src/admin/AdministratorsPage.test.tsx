import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { ReadOnlyRegion } from '../kit/readOnly';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { AdministratorsPage } from './AdministratorsPage';
import type { AdministratorRecord, Organization } from './types';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

const admin = (over: Partial<AdministratorRecord>): AdministratorRecord => ({
  id: 'x',
  displayName: 'X',
  email: 'x@o.test',
  role: 'Administrator',
  status: 'Active',
  organizationId: null,
  lastLoginUtc: null,
  ...over,
});

const ADMINS = [
  admin({ id: 'a1', displayName: 'Ada Lovelace', role: 'SuperAdministrator' }),
  admin({ id: 'a2', displayName: 'Bo Chen', organizationId: 'o1' }),
  admin({ id: 'a3', displayName: 'Cy Locke', status: 'Locked', role: 'ReadOnlyMonitor' }),
  admin({ id: 'a4', displayName: 'Di Gone', status: 'Disabled' }),
];
const ORGS: Organization[] = [
  { id: 'o1', name: 'North', requireMfa: false, administratorCount: 1, virtualMachineCount: 1 },
  { id: 'o2', name: 'South', requireMfa: true, administratorCount: 0, virtualMachineCount: 0 },
];

function serve(extra: Parameters<typeof server.use> = []): void {
  server.use(
    http.get(api('/api/administrators'), () => HttpResponse.json(ADMINS)),
    http.get(api('/api/organizations'), () => HttpResponse.json(ORGS)),
    ...extra,
  );
}

const row = (name: string): HTMLElement => screen.getByText(name).closest('tr')!;

describe('administrators page', () => {
  it('shows the counts, hides Disable for oneself and for a locked account, offers Re-enable for a disabled one', async () => {
    serve();
    renderInFrame(<AdministratorsPage />);
    expect(await screen.findByText('Bo Chen')).toBeInTheDocument();
    expect(screen.getByText('2 active · 1 disabled · 2 organisations')).toBeInTheDocument();
    // Ada is the signed-in administrator of the frame fixture (id a1).
    expect(within(row('Ada Lovelace')).queryByRole('button', { name: 'Disable' })).toBeNull();
    expect(within(row('Ada Lovelace')).getByText('All tenants')).toBeInTheDocument();
    expect(within(row('Bo Chen')).getByRole('button', { name: 'Disable' })).toBeInTheDocument();
    expect(within(row('Cy Locke')).queryByRole('button', { name: /Disable|Re-enable/ })).toBeNull();
    expect(within(row('Di Gone')).getByRole('button', { name: 'Re-enable' })).toBeInTheDocument();
    expect(screen.getByText('4 administrators total')).toBeInTheDocument();
  });

  it('puts the organisation back and shows why when an assignment from the table fails', async () => {
    serve([
      http.put(api('/api/organizations/administrators/a2'), () =>
        HttpResponse.json({ message: 'Nope, not today.' }, { status: 409 }),
      ),
    ]);
    const user = userEvent.setup();
    renderInFrame(<AdministratorsPage />);
    const select = await screen.findByRole('combobox', { name: 'Organisation of Bo Chen' });
    await user.selectOptions(select, 'o2');
    expect(await within(row('Bo Chen')).findByText('Nope, not today.')).toBeInTheDocument();
    expect(select).toHaveValue('o1');
  });

  it('reports an administrator created without the chosen organisation, and sends none for a Super Administrator', async () => {
    const assigned: string[] = [];
    const created: unknown[] = [];
    serve([
      http.post(api('/api/administrators'), async ({ request }) => {
        const body = (await request.json()) as { email: string };
        created.push(body);
        return HttpResponse.json(admin({ id: body.email === 'eve@o.test' ? 'a5' : 'a6' }), { status: 201 });
      }),
      http.put(api('/api/organizations/administrators/:id'), ({ params }) => {
        assigned.push(String(params.id));
        return HttpResponse.json({ message: 'Organisation is full.' }, { status: 400 });
      }),
    ]);
    const user = userEvent.setup();
    renderInFrame(<AdministratorsPage />);
    await screen.findByText('Bo Chen');

    await user.click(screen.getByRole('button', { name: 'Add Administrator' }));
    const dialog = await screen.findByRole('dialog');
    await user.click(within(dialog).getByRole('button', { name: 'Add Administrator' }));
    expect(within(dialog).getByText('Full name is required')).toBeInTheDocument();
    expect(within(dialog).getByText('Valid email is required')).toBeInTheDocument();
    expect(created).toEqual([]);

    await user.type(within(dialog).getByLabelText('FULL NAME *'), ' Eve ');
    await user.type(within(dialog).getByLabelText('WORK EMAIL *'), 'eve@o.test');
    await user.type(within(dialog).getByLabelText('TEMPORARY PASSWORD *'), 'Temp-1234');
    await user.selectOptions(within(dialog).getByLabelText('ORGANISATION'), 'o1');
    await user.click(within(dialog).getByRole('button', { name: 'Add Administrator' }));
    expect(
      await within(dialog).findByText(
        'Administrator created, but the organisation was not assigned: Organisation is full.',
      ),
    ).toBeInTheDocument();
    expect(created).toEqual([
      { email: 'eve@o.test', displayName: 'Eve', role: 2, temporaryPassword: 'Temp-1234' },
    ]);
    expect(assigned).toEqual(['a5']);
    await user.click(within(dialog).getAllByRole('button', { name: 'Close' }).at(-1)!);

    // A Super Administrator with an organisation chosen before the role: no assignment at all.
    await user.click(screen.getByRole('button', { name: 'Add Administrator' }));
    const again = await screen.findByRole('dialog');
    await user.type(within(again).getByLabelText('FULL NAME *'), 'Sam');
    await user.type(within(again).getByLabelText('WORK EMAIL *'), 'sam@o.test');
    await user.type(within(again).getByLabelText('TEMPORARY PASSWORD *'), 'Temp-1234');
    await user.selectOptions(within(again).getByLabelText('ORGANISATION'), 'o1');
    await user.click(within(again).getByRole('radio', { name: /Super Administrator/ }));
    expect(within(again).getByLabelText('ORGANISATION')).toBeDisabled();
    await user.click(within(again).getByRole('button', { name: 'Add Administrator' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(assigned).toEqual(['a5']);
  });

  it('on a read-only Administrators tab shows everyone but offers no change', async () => {
    serve();
    renderInFrame(
      <ReadOnlyRegion readOnly>
        <AdministratorsPage />
      </ReadOnlyRegion>,
    );
    expect(await screen.findByText('Bo Chen')).toBeInTheDocument();
    expect(screen.getByRole('note')).toHaveTextContent('Read-only access');
    expect(screen.getByRole('button', { name: 'Add Administrator' })).toBeDisabled();
    for (const name of ['Access', 'Permissions', 'Reset Password', 'Disable']) {
      expect(within(row('Bo Chen')).getByRole('button', { name })).toBeDisabled();
    }
    expect(screen.getByRole('combobox', { name: 'Organisation of Bo Chen' })).toBeDisabled();
    // The organisation and sign-on lists still open for reading.
    expect(screen.getByRole('button', { name: 'Organisations' })).toBeEnabled();
  });

  it('locks the organisation select in Access & Organisation while its save runs', async () => {
    // Two changes in flight could roll back over each other and show an organisation that is not
    // the stored one; the second change must wait for the first answer.
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => (release = resolve));
    const sent: unknown[] = [];
    serve([
      http.get(api('/api/tab-permissions/administrator/a2'), () => HttpResponse.json([])),
      http.get(api('/api/administrators/a2/capabilities'), () => HttpResponse.json({ capabilities: [] })),
      http.put(api('/api/organizations/administrators/a2'), async ({ request }) => {
        sent.push(((await request.json()) as { organizationId: string | null }).organizationId);
        await gate;
        return HttpResponse.json({ message: 'Organisation is full.' }, { status: 409 });
      }),
    ]);
    const user = userEvent.setup();
    renderInFrame(<AdministratorsPage />);
    await screen.findByText('Bo Chen');
    await user.click(within(row('Bo Chen')).getByRole('button', { name: 'Access' }));
    const dialog = await screen.findByRole('dialog');
    const select = within(dialog).getByRole('combobox', { name: 'ORGANISATION' });

    await user.selectOptions(select, 'o2');
    expect(select).toHaveValue('o2');
    expect(select).toBeDisabled();
    fireEvent.change(select, { target: { value: '' } });
    release();
    expect(await within(dialog).findByText('Organisation is full.')).toBeInTheDocument();
    await waitFor(() => expect(select).toBeEnabled());
    expect(select).toHaveValue('o1');
    expect(sent).toEqual(['o2']);
  });

  it('keeps the data-permission switches off limits until the set loads, and Retry loads it', async () => {
    let fail = true;
    const saved: unknown[] = [];
    serve([
      http.get(api('/api/tab-permissions/administrator/a2'), () =>
        HttpResponse.json([{ tab: 'Logs', level: 'None' }]),
      ),
      http.get(api('/api/administrators/a2/capabilities'), () =>
        fail
          ? HttpResponse.json({ message: 'Service busy.' }, { status: 503 })
          : HttpResponse.json({ capabilities: ['TolvaneView', 'TolvaneOverride'] }),
      ),
      http.put(api('/api/administrators/a2/capabilities'), async ({ request }) => {
        const body = (await request.json()) as { capabilities: string[] };
        saved.push(body);
        return HttpResponse.json(body);
      }),
    ]);
    const user = userEvent.setup();
    renderInFrame(<AdministratorsPage />);
    await screen.findByText('Bo Chen');
    await user.click(within(row('Bo Chen')).getByRole('button', { name: 'Access' }));
    const dialog = await screen.findByRole('dialog');
    expect(await within(dialog).findByText('Service busy.')).toBeInTheDocument();
    const deleteRecordings = within(dialog).getByRole('switch', { name: 'Delete recordings' });
    expect(deleteRecordings).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Security' })).toBeDisabled();

    // Every tab is offered, the unlisted ones at the role's default.
    expect(within(dialog).getByRole('button', { name: 'Activity Logs: None' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(within(dialog).getByRole('button', { name: 'Live Monitoring: Read/Write' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    expect(within(dialog).getByRole('button', { name: 'Settings: None' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );

    fail = false;
    await user.click(within(dialog).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(deleteRecordings).toBeEnabled());
    await user.click(deleteRecordings);
    await waitFor(() => expect(deleteRecordings).toHaveAttribute('aria-checked', 'true'));
    expect(saved).toEqual([{ capabilities: ['TolvaneView', 'TolvaneOverride', 'DeleteRecordings'] }]);
  });
});
