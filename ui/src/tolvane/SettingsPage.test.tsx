import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { SettingsPage } from './SettingsPage';

const server = startServiceServer();

const POLICY = {
  notifyAtOrAbove: 'High',
  byIncident: { DnsTunnelDetected: 'Critical', BypassAttempt: 'High', DLPSensitiveUpload: 'Medium' },
};

function setup({
  canManage = true,
  status = () => HttpResponse.json({ enabled: true }),
  retentionPut = () => new HttpResponse(null, { status: 204 }),
} = {}) {
  const saved: unknown[] = [];
  server.use(
    http.get(api('/api/tolvane/status'), status),
    http.get(api('/api/tolvane/settings/severity'), () => HttpResponse.json(POLICY)),
    http.get(api('/api/tolvane/settings/retention'), () =>
      HttpResponse.json({ days: 45, min: 7, max: 365, presets: [7, 30, 90] }),
    ),
    http.put(api('/api/tolvane/settings/retention'), async ({ request }) => {
      saved.push(await request.json());
      return retentionPut();
    }),
  );
  renderInFrame(<SettingsPage canManage={canManage} />);
  return saved;
}

describe('Tolvane settings', () => {
  it('lists incident types by shown name, and offers the current retention among the presets', async () => {
    setup({ canManage: false });
    await screen.findByText('Tolvane Settings');
    expect(screen.getByText('Read only')).toBeInTheDocument();
    const rows = screen.getAllByRole('listitem').map((li) => li.firstChild?.textContent);
    expect(rows).toEqual(['Bypass Attempt', 'DLP Sensitive Upload', 'Tunnel Detected']);
    expect(screen.getByRole('combobox', { name: 'Severity for Tunnel Detected' })).toBeDisabled();
    const retention = screen.getByRole('combobox', { name: 'Event retention days' });
    expect(
      within(retention)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['7 days', '30 days', '45 days', '90 days']);
    expect(retention).toBeDisabled();
    expect(screen.getByText('Between 7 and 365 days.')).toBeInTheDocument();
  });

  it('shows "…" and the error when the module state cannot be read', async () => {
    setup({ status: () => HttpResponse.json({ message: 'Status is unavailable.' }, { status: 503 }) });
    await screen.findByText('Tolvane Settings');
    expect(screen.getByText(/^Tolvane is/).textContent).toBe('Tolvane is …');
    expect(screen.getByText('Status is unavailable.')).toBeInTheDocument();
  });

  it('asks before a shorter retention, saves a longer one at once, and keeps the value on failure', async () => {
    let fail = true;
    const saved = setup({
      retentionPut: () =>
        fail
          ? HttpResponse.json({ message: 'Too many.' }, { status: 400 })
          : new HttpResponse(null, { status: 204 }),
    });
    const retention = await screen.findByRole('combobox', { name: 'Event retention days' });
    await userEvent.selectOptions(retention, '90');
    expect(await screen.findByText('Too many.')).toBeInTheDocument();
    expect(retention).toHaveValue('45');
    fail = false;

    await userEvent.selectOptions(retention, '30');
    const dialog = await screen.findByRole('dialog', { name: 'Shorten event retention' });
    expect(within(dialog).getByText(/Events older than 30 days will be deleted/)).toBeInTheDocument();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(saved).toEqual([{ days: 90 }]);
    expect(retention).toHaveValue('45');

    await userEvent.selectOptions(retention, '30');
    await userEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Shorten' }));
    expect(await screen.findByText('Tolvane events are now kept for 30 days.')).toBeInTheDocument();
    expect(retention).toHaveValue('30');

    await userEvent.selectOptions(retention, '90');
    expect(await screen.findByText('Tolvane events are now kept for 90 days.')).toBeInTheDocument();
    expect(saved).toEqual([{ days: 90 }, { days: 30 }, { days: 90 }]);
  });
});
