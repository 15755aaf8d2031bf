import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { POLICY_TOGGLE_KEYS, type MonitoringPolicy, type PolicyToggles } from '../monitoring/types';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { MachinePolicyPanel } from './MachinePolicyPanel';
import { MonitoringPoliciesPage } from './MonitoringPoliciesPage';
import { globalFilterHandlers } from './filter/testFixtures';

const server = startServiceServer();

const toggles = (on: readonly string[] = ['screenStreaming', 'antiTamper']): PolicyToggles =>
  Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, on.includes(k)])) as PolicyToggles;
const GLOBAL: MonitoringPolicy = {
  toggles: toggles(),
  version: 4,
  updatedUtc: '2026-03-01T10:00:00Z',
  virtualMachineId: null,
};

interface Fixture {
  global?: MonitoringPolicy[];
  effective?: MonitoringPolicy;
  vmPut?: (body: Record<string, unknown>) => Response;
}

function serve({ global = [GLOBAL], effective = GLOBAL, vmPut }: Fixture = {}) {
  const sent = { global: [] as unknown[], vm: [] as Record<string, unknown>[], globalReads: 0 };
  server.use(
    ...globalFilterHandlers(api),
    http.get(api('/api/monitoring-policies/global'), () =>
      HttpResponse.json(global[Math.min(sent.globalReads++, global.length - 1)]),
    ),
    http.put(api('/api/monitoring-policies/global'), async ({ request }) => {
      const body = (await request.json()) as PolicyToggles;
      sent.global.push(body);
      return HttpResponse.json({
        toggles: body,
        version: 9,
        updatedUtc: '2026-03-01T12:00:00Z',
        virtualMachineId: null,
      });
    }),
    http.get(api('/api/monitoring-policies/vm/vm1/effective'), () => HttpResponse.json(effective)),
    http.put(api('/api/monitoring-policies/vm/vm1'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.vm.push(body);
      if (vmPut) return vmPut(body);
      const { version, ...rest } = body;
      return HttpResponse.json({ toggles: rest, version: (version as number) + 1, virtualMachineId: 'vm1' });
    }),
  );
  return sent;
}

const MACHINES = [
  workstationRow('vm0', { vm: 'ENG-00', employee: 'Ann Lee', vmId: 'VM-00' }),
  workstationRow('vm1', { vm: 'ENG-01', employee: 'Jane Smith', vmId: 'VM-01' }),
];

const flip = (user: ReturnType<typeof userEvent.setup>, label: string) =>
  user.click(screen.getByRole('switch', { name: label }));

// A page of 17 switches driven click by click is slow on a busy machine.
const SLOW = { timeout: 20_000 };

describe('Monitoring Policies page', SLOW, () => {
  it('saves the global policy after checking it did not change meanwhile', async () => {
    const user = userEvent.setup();
    const sent = serve();
    renderInFrame(<MonitoringPoliciesPage />);
    expect(await screen.findByText(/Version 4 · updated/)).toBeVisible();
    expect(screen.getByRole('progressbar', { name: 'Capabilities enabled' })).toHaveAttribute(
      'aria-valuenow',
      '2',
    );
    await flip(user, 'Audio channel');
    await user.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByText('Saved')).toBeVisible();
    expect(sent.globalReads).toBe(2);
    expect(sent.global).toEqual([toggles(['screenStreaming', 'antiTamper', 'audio'])]);
    expect(screen.getByText(/Version 9/)).toBeVisible();
  });

  it('warns when another administrator saved the global policy, and overwrites only when told', async () => {
    const user = userEvent.setup();
    const newer = { ...GLOBAL, version: 5, updatedUtc: '2026-03-01T11:00:00Z', toggles: toggles(['audio']) };
    const newest = { ...newer, updatedUtc: '2026-03-01T11:30:00Z' };
    const sent = serve({ global: [GLOBAL, newer, newer, newest] });
    renderInFrame(<MonitoringPoliciesPage />);
    await screen.findByText(/Version 4/);
    await flip(user, 'Two-way text chat');
    await user.click(screen.getByRole('button', { name: 'Save changes' }));
    const dialog = await screen.findByRole('dialog', { name: 'The policy changed meanwhile' });
    expect(within(dialog).getByText(/now version 5/)).toBeVisible();
    expect(sent.global).toEqual([]);
    await user.click(within(dialog).getByRole('button', { name: 'Reload' }));
    expect(await screen.findByText(/Version 5/)).toBeVisible();
    expect(screen.getByRole('switch', { name: 'Audio channel' })).toBeChecked();
    expect(screen.getByRole('switch', { name: 'Two-way text chat' })).not.toBeChecked();

    // Changed again (same version, new time): this time the edits overwrite it.
    await flip(user, 'Two-way text chat');
    await user.click(screen.getByRole('button', { name: 'Save changes' }));
    const again = await screen.findByRole('dialog', { name: 'The policy changed meanwhile' });
    await user.click(within(again).getByRole('button', { name: 'Overwrite' }));
    expect(await screen.findByText('Saved')).toBeVisible();
    expect(sent.global).toEqual([toggles(['audio', 'twoWayChat'])]);
  });

  it('asks before saving maintenance mode with protection on; declining saves nothing', async () => {
    const user = userEvent.setup();
    const sent = serve();
    renderInFrame(<MonitoringPoliciesPage />);
    await screen.findByText(/Version 4/);
    await flip(user, 'Maintenance mode (release lock)');
    expect(screen.getByText('Maintenance mode ON — protection suspended.')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Save changes' }));
    const dialog = await screen.findByRole('dialog', { name: 'Maintenance mode is ON' });
    expect(within(dialog).getByText(/every machine that follows the global default/)).toBeVisible();
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(sent.global).toEqual([]);
    // The page's own Reset comes first; the website filter panel below has one too.
    expect(screen.getAllByRole('button', { name: 'Reset' })[0]).toBeEnabled();
  });

  it('creates an override with the version of the record it read for a machine that follows the global policy', async () => {
    const user = userEvent.setup();
    const sent = serve();
    // The machines come from the frame's rows, not from another read of the list.
    renderInFrame(<MonitoringPoliciesPage />, { estate: { rows: MACHINES } });
    const select = await screen.findByRole('combobox', { name: 'Applies to' });
    await within(select).findByRole('option', { name: 'Jane Smith — VM-01' });
    await user.selectOptions(select, 'vm1');
    expect(await screen.findByText('This employee is following the global default.')).toBeVisible();
    await flip(user, 'Remote screen control');
    await user.click(screen.getByRole('button', { name: 'Create override' }));
    expect(await screen.findByText('This employee has their own policy.')).toBeVisible();
    // The record read for this machine is the global one, so its version goes with the save.
    expect(sent.vm).toEqual([{ ...toggles(['screenStreaming', 'antiTamper', 'remoteControl']), version: 4 }]);
    expect(screen.getByRole('button', { name: 'Save changes' })).toBeDisabled();
  });
});

describe('per-machine policy panel', SLOW, () => {
  const OWN: MonitoringPolicy = { toggles: toggles(), version: 3, virtualMachineId: 'vm1' };

  it('sends its own version and shows a stale refusal with a reload', async () => {
    const user = userEvent.setup();
    const sent = serve({
      effective: OWN,
      vmPut: () =>
        HttpResponse.json({ message: 'Changed by someone else.', code: 'stale_version' }, { status: 409 }),
    });
    renderInFrame(<MachinePolicyPanel vmId="vm1" />);
    expect(await screen.findByText('This VM has its own policy.')).toBeVisible();
    await flip(user, 'Audio channel');
    await user.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Changed by someone else.');
    expect(sent.vm[0]?.version).toBe(3);
    // The edits stay for another try.
    expect(screen.getByRole('switch', { name: 'Audio channel' })).toBeChecked();
    await user.click(screen.getByRole('button', { name: 'Reload' }));
    expect(await screen.findByRole('switch', { name: 'Audio channel' })).not.toBeChecked();
  });

  it('is read-only for an administrator who may not change it', async () => {
    serve({ effective: OWN });
    renderInFrame(<MachinePolicyPanel vmId="vm1" />, { session: { role: 'ReadOnlyMonitor' } });
    expect(await screen.findByText("You have read-only access to this VM's policy.")).toBeVisible();
    expect(screen.getByRole('switch', { name: 'Audio channel' })).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Save changes' })).toBeNull();
  });

  it('says so when the policy cannot be loaded', async () => {
    server.use(
      http.get(api('/api/monitoring-policies/vm/vm1/effective'), () =>
        HttpResponse.json({}, { status: 500 }),
      ),
    );
    renderInFrame(<MachinePolicyPanel vmId="vm1" />);
    expect(await screen.findByText("Could not load this VM's policy")).toBeVisible();
    expect(screen.getByText("Failed to load this VM's policy.")).toBeVisible();
  });
});
