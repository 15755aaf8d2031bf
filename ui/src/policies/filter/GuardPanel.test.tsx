import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { POLICY_TOGGLE_KEYS, type MonitoringPolicy, type PolicyToggles } from '../../monitoring/types';
import { renderInFrame } from '../../test/renderInFrame';
import { api, startServiceServer } from '../../test/serviceServer';
import type { ApprovedGitHubAccounts, GuardStatus, WebFilterPolicy } from '../types';
import { GuardPanel } from './GuardPanel';
import { filterPolicy, guardStatus } from './testFixtures';

const server = startServiceServer();

const toggles = (on: readonly string[]): PolicyToggles =>
  Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, on.includes(k)])) as PolicyToggles;
const FOLLOWING: MonitoringPolicy = {
  toggles: toggles(['urlFiltering', 'gitHubAccountRestriction', 'antiTamper']),
  version: 6,
  virtualMachineId: null,
};

interface Fixture {
  policy?: MonitoringPolicy;
  filter?: WebFilterPolicy;
  accounts?: ApprovedGitHubAccounts;
  status?: GuardStatus | 404;
  filterPut?: () => Response;
  warnings?: string[];
}

function serve({
  policy = FOLLOWING,
  filter = filterPolicy({ version: 2 }),
  accounts = { logins: ['octocat'], version: 1 },
  status = guardStatus(),
  filterPut,
  warnings = [],
}: Fixture = {}) {
  const sent = {
    order: [] as string[],
    policy: [] as unknown[],
    filter: [] as unknown[],
    accounts: [] as unknown[],
  };
  server.use(
    http.get(api('/api/monitoring-policies/vm/vm1/effective'), () => HttpResponse.json(policy)),
    http.get(api('/api/web-filter-policies/vm/vm1'), () => HttpResponse.json(filter)),
    http.get(api('/api/web-filter-policies/vm/vm1/github-accounts'), () => HttpResponse.json(accounts)),
    http.get(api('/api/guard-status/vm1'), () =>
      status === 404
        ? HttpResponse.json({ message: 'not reported' }, { status: 404 })
        : HttpResponse.json(status),
    ),
    http.put(api('/api/monitoring-policies/vm/vm1'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.order.push('policy');
      sent.policy.push(body);
      const { version, ...rest } = body;
      return HttpResponse.json({ toggles: rest, version: (version as number) + 1, virtualMachineId: 'vm1' });
    }),
    http.put(api('/api/web-filter-policies/vm/vm1'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.order.push('filter');
      sent.filter.push(body);
      if (filterPut) return filterPut();
      return HttpResponse.json(filterPolicy({ ...body, version: (body.version as number) + 1 }));
    }),
    http.put(api('/api/web-filter-policies/vm/vm1/github-accounts'), async ({ request }) => {
      const body = (await request.json()) as { logins: string[]; version: number };
      sent.accounts.push(body);
      return HttpResponse.json({ accounts: { logins: body.logins, version: body.version + 1 }, warnings });
    }),
  );
  return sent;
}

const SLOW = { timeout: 20_000 };

describe('GitHub Guard & controls panel', SLOW, () => {
  it('saves a changed switch as the machine override, then the lists with the version read', async () => {
    const user = userEvent.setup();
    const sent = serve();
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    expect(await screen.findByText('This machine follows the global default.')).toBeVisible();
    const blocked = screen.getByRole('textbox', { name: /^Blocked websites/ });
    expect(blocked).toHaveAccessibleName('Blocked websites · 1 entry');

    await user.click(screen.getByRole('switch', { name: 'Unauthorized app reporting' }));
    await user.type(blocked, ', vimeo.com');
    expect(blocked).toHaveAccessibleName('Blocked websites · 2 entries');
    await user.click(screen.getByRole('button', { name: 'Enforce (block)' }));
    await user.click(screen.getByRole('button', { name: 'Save guard policy' }));
    expect(await screen.findByText('Saved')).toBeVisible();

    expect(sent.order).toEqual(['policy', 'filter']);
    // Following the global policy: the global record's version creates the override, with all of its switches.
    expect(sent.policy[0]).toMatchObject({ version: 6, blockedApplicationReporting: true, antiTamper: true });
    expect(Object.keys(sent.policy[0] as object)).toHaveLength(18);
    expect(sent.filter[0]).toMatchObject({
      version: 2,
      enforcementMode: 'Enforce',
      blockedDomains: ['reddit.com', 'vimeo.com'],
    });
    expect(screen.getByText('This machine has its own policy.')).toBeVisible();
    // The text area was rewritten from the saved value, one entry per line.
    await waitFor(() => expect(blocked).toHaveValue('reddit.com\nvimeo.com'));
  });

  it('reordering counts as a change; a malformed website blocks saving with a reason', async () => {
    const user = userEvent.setup();
    const sent = serve({ filter: filterPolicy({ blockedDomains: ['a.example', 'b.example'] }) });
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    const blocked = await screen.findByRole('textbox', { name: /^Blocked websites/ });
    const save = screen.getByRole('button', { name: 'Save guard policy' });
    expect(save).toBeDisabled();
    await user.clear(blocked);
    await user.type(blocked, 'b.example, a.example');
    expect(save).toBeEnabled();
    await user.type(blocked, ', exa mple');
    expect(screen.getByText(/contains a space — one domain per line/)).toBeVisible();
    expect(save).toBeDisabled();
    expect(save).toHaveAttribute('title', 'Fix the highlighted website entries first');
    await user.click(screen.getByRole('button', { name: 'Reset' }));
    expect(blocked).toHaveValue('a.example\nb.example');
    expect(sent.filter).toEqual([]);
  });

  it('shows a stale version refusal with a reload', async () => {
    const user = userEvent.setup();
    serve({
      filterPut: () =>
        HttpResponse.json(
          { message: "This machine's website filter was changed by someone else since you loaded it." },
          { status: 409 },
        ),
    });
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    await user.type(await screen.findByRole('textbox', { name: /^Reported apps/ }), 'steam.exe');
    await user.click(screen.getByRole('button', { name: 'Save guard policy' }));
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('changed by someone else');
    await user.click(within(alert).getByRole('button', { name: 'Reload' }));
    await waitFor(() => expect(screen.getByRole('textbox', { name: /^Reported apps/ })).toHaveValue(''));
  });

  it('asks the maintenance warning before pinning switches with maintenance mode and protection on', async () => {
    const user = userEvent.setup();
    const sent = serve({ policy: { ...FOLLOWING, toggles: toggles(['maintenanceMode', 'antiTamper']) } });
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    expect(await screen.findByText('Maintenance mode ON — protection suspended.')).toBeVisible();
    await user.click(screen.getByRole('switch', { name: 'Website filtering' }));
    await user.click(screen.getByRole('button', { name: 'Save guard policy' }));
    const dialog = await screen.findByRole('dialog', { name: 'Maintenance mode is ON' });
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(sent.policy).toEqual([]);
  });

  it('is read-only without the data permission', async () => {
    serve();
    renderInFrame(<GuardPanel vmId="vm1" canEdit={false} />);
    expect(
      await screen.findByText("You have read-only access to this machine's guard policy."),
    ).toBeVisible();
    expect(screen.getByRole('textbox', { name: /^Blocked websites/ })).toBeDisabled();
    expect(screen.getByRole('switch', { name: 'Device lockdown' })).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Save guard policy' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Remove octocat' })).toBeNull();
    expect(screen.queryByPlaceholderText('GitHub username, e.g. octocat')).toBeNull();
  });

  it('says when it cannot load', async () => {
    serve();
    server.use(
      http.get(api('/api/web-filter-policies/vm/vm1'), () =>
        HttpResponse.json({ message: 'Filter store unavailable.' }, { status: 500 }),
      ),
    );
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    expect(await screen.findByText('Could not load the guard policy')).toBeVisible();
    expect(screen.getByText('Filter store unavailable.')).toBeVisible();
  });
});

describe('approved GitHub accounts', SLOW, () => {
  it('normalises and checks names, saves with the version, and shows the warnings', async () => {
    const user = userEvent.setup();
    const sent = serve({ warnings: ['No GitHub account named "mona-x" was found.'] });
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    const input = await screen.findByPlaceholderText('GitHub username, e.g. octocat');
    await screen.findByText('octocat');

    await user.type(input, 'OctoCat{Enter}');
    expect(screen.getByText('octocat is already approved.')).toBeVisible();
    await user.clear(input);
    await user.type(input, 'two--hyphens{Enter}');
    expect(screen.getByText(/Not a valid GitHub username/)).toBeVisible();
    await user.clear(input);
    await user.type(input, '@Mona-X/');
    await user.click(screen.getByRole('button', { name: 'Add' }));
    expect(input).toHaveValue('');
    expect(screen.getByText('Unsaved changes — press “Save accounts”.')).toBeVisible();

    await user.click(screen.getByRole('button', { name: 'Save accounts' }));
    expect(await screen.findByText(/Saved — reaches the computer within about 5 minutes\./)).toBeVisible();
    expect(sent.accounts).toEqual([{ logins: ['octocat', 'mona-x'], version: 1 }]);
    expect(screen.getByText('No GitHub account named "mona-x" was found.')).toBeVisible();
    expect(screen.getByText(/· 2 accounts/)).toBeVisible();
  });

  it('asks before saving an empty list under Enforce; declining keeps it unsaved', async () => {
    const user = userEvent.setup();
    const sent = serve({ filter: filterPolicy({ enforcementMode: 'Enforce' }) });
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    await user.click(await screen.findByRole('button', { name: 'Remove octocat' }));
    await user.click(screen.getByRole('button', { name: 'Save accounts' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog).toHaveTextContent('Save with no approved GitHub accounts?');
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(sent.accounts).toEqual([]);
    expect(screen.getByText('Unsaved changes — press “Save accounts”.')).toBeVisible();
  });

  it.each<[string, Fixture, RegExp | null]>([
    [
      'an old guard gets the version note',
      { status: guardStatus({ approvedGitHubLoginCount: null }) },
      /older than 1\.1\.50 and still checks/,
    ],
    ['a machine that never reported gets none', { status: 404 }, null],
    [
      'restriction off',
      { policy: { ...FOLLOWING, toggles: toggles([]) } },
      /so this list is not enforced yet/,
    ],
    ['Audit', {}, /other accounts are reported, not blocked/],
    [
      'Enforce with nobody approved',
      { filter: filterPolicy({ enforcementMode: 'Enforce' }), accounts: { logins: [], version: 0 } },
      /every GitHub account is blocked on this computer/,
    ],
  ])('%s', async (_what, fixture, note) => {
    serve(fixture);
    renderInFrame(<GuardPanel vmId="vm1" canEdit />);
    await screen.findByPlaceholderText('GitHub username, e.g. octocat');
    await screen.findByText(/Approved GitHub accounts/);
    if (note) expect(await screen.findByText(note)).toBeVisible();
    else {
      // Give the status read its chance to land.
      await new Promise((r) => setTimeout(r, 50));
      expect(screen.queryByText(/older than 1\.1\.50 and still checks/)).toBeNull();
    }
  });
});
