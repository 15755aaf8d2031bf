import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Estate } from '../frame/hooks';
import { ownRecord, renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import type { Role } from '../session/types';
import { api, startServiceServer } from '../test/serviceServer';
import { ActivityAuditPage, NAME_NOTICE } from './ActivityAuditPage';

const server = startServiceServer();

const VMS = [
  workstationRow('vm-1111-aaaa', { vm: 'ENG-WS-01', vmId: 'VM-01', employee: 'Jane Smith' }),
  workstationRow('vm-2222-bbbb', { vm: 'FIN-WS-02', vmId: 'VM-02', employee: '', status: 'offline' }),
];
const EVENT = {
  id: 'e1',
  utcTimestamp: '2026-03-01T10:00:00Z',
  eventType: 'AdminLoginSucceeded',
  actorId: 'admin-9999-zzzz',
  vmId: 'vm-1111-aaaa',
  result: 'Success',
};

interface Setup {
  role: string;
  me?: { role: string; canExportLogs: boolean } | null;
  /** The frame's estate: its rows, or the failure of its last load. */
  estate?: Partial<Estate>;
  admins?: () => Response;
}

function setup({ role, me = null, estate = { rows: VMS }, admins }: Setup) {
  const reads = { admins: 0, activity: [] as string[] };
  server.use(
    http.get(api('/api/administrators'), () => {
      reads.admins++;
      return admins ? admins() : HttpResponse.json([{ id: 'admin-9999-zzzz', displayName: 'Ada Admin' }]);
    }),
    http.get(api('/api/audit-events'), () => HttpResponse.json({ items: [EVENT], totalCount: 1 })),
    http.get(api('/api/activity'), ({ request }) => {
      reads.activity.push(new URL(request.url).search);
      return HttpResponse.json({ items: [], totalCount: 0 });
    }),
  );
  renderInFrame(<ActivityAuditPage />, {
    estate,
    session: { role, me: me && ownRecord({ role: me.role as Role, canExportLogs: me.canExportLogs }) },
  });
  return reads;
}

async function openAudit(user: ReturnType<typeof userEvent.setup>): Promise<HTMLElement> {
  await user.click(screen.getByRole('tab', { name: 'Audit Trail' }));
  const table = await screen.findByRole('table', { name: 'Audit events' });
  await within(table).findByText('Admin Login Succeeded');
  return table;
}

afterEach(() => vi.restoreAllMocks());

describe('Activity & Audit Logs page', { timeout: 20000 }, () => {
  it('opens on Activity; a Super Administrator sees actor and machine names and may export', async () => {
    const user = userEvent.setup({ delay: null });
    const reads = setup({ role: 'SuperAdministrator' });
    expect(screen.getByRole('heading', { name: 'Activity & Audit Logs' })).toBeVisible();
    expect(screen.getByRole('tab', { name: 'Activity' })).toHaveAttribute('aria-selected', 'true');
    const table = await openAudit(user);
    expect(await within(table).findByText('Ada Admin')).toBeVisible();
    expect(within(table).getByText('ENG-WS-01')).toBeVisible();
    expect(reads.admins).toBe(1);
    expect(screen.getByRole('button', { name: 'Export CSV' })).toBeVisible();
    expect(screen.queryByText(NAME_NOTICE)).toBeNull();
  });

  it('does not read the administrator list for an Administrator: short ids, no notice', async () => {
    const user = userEvent.setup({ delay: null });
    const reads = setup({ role: 'Administrator' });
    const table = await openAudit(user);
    expect(within(table).getByText('admin-99')).toBeVisible();
    expect(await within(table).findByText('ENG-WS-01')).toBeVisible();
    expect(reads.admins).toBe(0);
    expect(screen.queryByText(NAME_NOTICE)).toBeNull();
  });

  it.each([
    ['Administrator', { role: 'Administrator', canExportLogs: true }, true],
    ['Administrator', { role: 'Administrator', canExportLogs: false }, false],
    ['Administrator', null, false],
    ['SuperAdministrator', null, true],
  ])('token role %s with own record %j may export: %s', async (role, me, allowed) => {
    const user = userEvent.setup({ delay: null });
    setup({ role, me });
    await openAudit(user);
    expect(screen.queryByRole('button', { name: 'Export CSV' }) !== null).toBe(allowed);
    expect(screen.queryByText('Export (Super Admin only)') !== null).toBe(!allowed);
  });

  it('shows the name notice when a name read fails, and the rows with short ids', async () => {
    const user = userEvent.setup({ delay: null });
    setup({ role: 'SuperAdministrator', admins: () => new HttpResponse(null, { status: 500 }) });
    expect(await screen.findByText(NAME_NOTICE)).toBeVisible();
    const table = await openAudit(user);
    expect(within(table).getByText('admin-99')).toBeVisible();
  });

  it('a failed machine read shows its message and the notice; the select reads "No VMs"', async () => {
    setup({
      role: 'Administrator',
      estate: { rows: [], error: { message: 'VM list unavailable.', code: null, status: 500 } },
    });
    expect(await screen.findByRole('alert')).toHaveTextContent('VM list unavailable.');
    expect(screen.getByText(NAME_NOTICE)).toBeVisible();
    expect(screen.getByRole('combobox', { name: 'Machine' })).toHaveDisplayValue('No VMs');
  });
});
