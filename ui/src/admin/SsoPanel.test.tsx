import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { SsoPanel } from './SsoPanel';
import type { SsoConnection } from './types';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

const CONNECTION: SsoConnection = {
  id: 'c1',
  organizationId: 'o1',
  displayName: 'Acme ID',
  authority: 'https://id.acme.test',
  clientId: 'client',
  allowedEmailDomains: '',
  jitProvisioningEnabled: false,
  defaultRole: 'ReadOnlyMonitor',
  enabled: true,
};

function serve(calls: { method: string; path: string; body?: unknown }[]): void {
  server.use(
    http.get(api('/api/sso/connections'), () => HttpResponse.json([CONNECTION])),
    http.get(api('/api/organizations'), () =>
      HttpResponse.json([
        { id: 'o1', name: 'North', requireMfa: false, administratorCount: 0, virtualMachineCount: 0 },
      ]),
    ),
    http.put(api('/api/sso/connections/:id'), async ({ request, params }) => {
      calls.push({ method: 'PUT', path: String(params.id), body: await request.json() });
      return HttpResponse.json(CONNECTION);
    }),
    http.delete(api('/api/sso/connections/:id'), ({ params }) => {
      calls.push({ method: 'DELETE', path: String(params.id) });
      return new HttpResponse(null, { status: 204 });
    }),
  );
}

describe('single sign-on panel', () => {
  it('asks before deleting, naming the connection and its organisation', async () => {
    const calls: { method: string; path: string }[] = [];
    serve(calls);
    const user = userEvent.setup();
    renderInFrame(<SsoPanel open onClose={vi.fn()} onChanged={vi.fn()} />);
    await user.click(await screen.findByRole('button', { name: 'Delete Acme ID' }));
    const ask = await screen.findByRole('dialog', { name: 'Delete SSO connection?' });
    expect(within(ask).getByText('Acme ID · North')).toBeInTheDocument();
    expect(calls).toEqual([]);
    await user.click(within(ask).getByRole('button', { name: 'Cancel' }));
    expect(calls).toEqual([]);

    await user.click(screen.getByRole('button', { name: 'Delete Acme ID' }));
    await user.click(
      within(await screen.findByRole('dialog', { name: 'Delete SSO connection?' })).getByRole('button', {
        name: 'Delete connection',
      }),
    );
    await waitFor(() => expect(calls).toEqual([{ method: 'DELETE', path: 'c1' }]));
  });

  it('edits with an empty secret (kept), and wants an explicit yes for JIT with Super Administrator', async () => {
    const calls: { method: string; path: string; body?: unknown }[] = [];
    serve(calls);
    const user = userEvent.setup();
    renderInFrame(<SsoPanel open onClose={vi.fn()} onChanged={vi.fn()} />);
    await user.click(await screen.findByRole('button', { name: 'Edit Acme ID' }));
    expect(screen.getByLabelText('Client secret (blank = keep)')).toHaveValue('');
    await user.click(screen.getByLabelText('Auto-create users (JIT)'));
    await user.selectOptions(screen.getByLabelText('Default role for new users (JIT)'), 'SuperAdministrator');
    await user.click(screen.getByRole('button', { name: 'Save' }));

    const ask = await screen.findByRole('dialog', { name: 'Make every new user a Super Administrator?' });
    expect(calls).toEqual([]);
    await user.click(within(ask).getByRole('button', { name: 'Cancel' }));
    expect(calls).toEqual([]);

    await user.click(screen.getByRole('button', { name: 'Save' }));
    await user.click(
      within(
        await screen.findByRole('dialog', { name: 'Make every new user a Super Administrator?' }),
      ).getByRole('button', { name: 'Save anyway' }),
    );
    await waitFor(() => expect(calls).toHaveLength(1));
    expect(calls[0]).toEqual({
      method: 'PUT',
      path: 'c1',
      body: {
        organizationId: 'o1',
        displayName: 'Acme ID',
        authority: 'https://id.acme.test',
        clientId: 'client',
        clientSecret: '',
        allowedEmailDomains: '',
        jitProvisioningEnabled: true,
        defaultRole: 'SuperAdministrator',
        enabled: true,
      },
    });
  });
});
