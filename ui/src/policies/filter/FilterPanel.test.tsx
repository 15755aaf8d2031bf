import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../../test/renderInFrame';
import { api, startServiceServer } from '../../test/serviceServer';
import type { GuardStatus, WebFilterPolicy } from '../types';
import { FilterPanel, type FilterSwitches } from './FilterPanel';
import { filterPolicy, globalFilterHandlers, guardStatus } from './testFixtures';

const server = startServiceServer();
const ON: FilterSwitches = { urlFiltering: true, gitHubAccountRestriction: true, deviceLockdown: true };

function serve(
  reads: WebFilterPolicy[] = [filterPolicy()],
  statuses: GuardStatus[] | 'fail' = [guardStatus()],
) {
  const sent = { puts: [] as Record<string, unknown>[], tokens: [] as unknown[], clears: 0, statusReads: 0 };
  server.use(
    // Counted here; the fixture's status handler below is never reached.
    http.get(api('/api/guard-status'), () => {
      sent.statusReads += 1;
      return statuses === 'fail'
        ? HttpResponse.json({ message: 'resting' }, { status: 503 })
        : HttpResponse.json(statuses);
    }),
    ...globalFilterHandlers(api, reads, statuses),
    http.put(api('/api/web-filter-policies/global'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.puts.push(body);
      return HttpResponse.json(filterPolicy({ ...body, version: 4 }));
    }),
    http.put(api('/api/web-filter-policies/global/github-org-token'), async ({ request }) => {
      sent.tokens.push(await request.json());
      return HttpResponse.json(
        filterPolicy({ gitHubOrgTokenConfigured: true, gitHubOrgTokenUpdatedUtc: '2026-03-02T09:00:00Z' }),
      );
    }),
    http.delete(api('/api/web-filter-policies/global/github-org-token'), () => {
      sent.clears += 1;
      return HttpResponse.json(filterPolicy());
    }),
  );
  return sent;
}

const area = (name: string) => screen.getByRole('textbox', { name });
const SLOW = { timeout: 20_000 };

describe('Website & GitHub filter panel', SLOW, () => {
  it('checks typed domains, blocks saving on a malformed one, and saves the parsed lists', async () => {
    const user = userEvent.setup();
    const sent = serve();
    renderInFrame(<FilterPanel switches={ON} />);
    expect(await screen.findByRole('note', { name: 'Guard compliance' })).toHaveTextContent(
      '1 of 1 machine is blocking websites right now.',
    );
    const save = screen.getByRole('button', { name: 'Save filter' });
    expect(save).toBeDisabled();

    await user.type(area('Blocked websites'), '\nhttps://Ebey.com/cart\nlocalhost');
    expect(screen.getByText(/did you mean ebay\.com\?/)).toBeVisible();
    expect(screen.getByText(/missing the ending, e\.g\. \.com/)).toBeVisible();
    expect(save).toBeDisabled();

    await user.type(area('Blocked websites'), '.example');
    expect(screen.queryByText(/missing the ending/)).toBeNull();
    await user.click(save);
    expect(await screen.findByText(/Saved\. Machines pick it up within a few minutes\./)).toBeVisible();
    expect(sent.puts).toHaveLength(1);
    expect(sent.puts[0]).toMatchObject({
      blockedDomains: ['reddit.com', 'https://Ebey.com/cart', 'localhost.example'],
      enforcementMode: 'Audit',
    });
    expect(Object.keys(sent.puts[0]!).sort()).toHaveLength(8);
    // The statuses are read again after the save.
    expect(sent.statusReads).toBe(2);
  });

  it('order and case alone are no change; Reset restores the stored lists', async () => {
    const user = userEvent.setup();
    serve([filterPolicy({ blockedDomains: ['reddit.com', 'twitch.tv'] })]);
    renderInFrame(<FilterPanel switches={ON} />);
    const blocked = await screen.findByRole('textbox', { name: 'Blocked websites' });
    await user.clear(blocked);
    await user.type(blocked, 'TWITCH.tv\nreddit.com\nreddit.com');
    expect(screen.getByRole('button', { name: 'Save filter' })).toBeDisabled();
    await user.type(blocked, '\nvimeo.com');
    expect(screen.getByRole('button', { name: 'Save filter' })).toBeEnabled();
    await user.click(screen.getByRole('button', { name: 'Reset' }));
    expect(blocked).toHaveValue('reddit.com\ntwitch.tv');
  });

  it('re-reads before saving and asks when another administrator changed the filter', async () => {
    const user = userEvent.setup();
    const newer = filterPolicy({ blockedDomains: ['reddit.com', 'news.example'], version: 4 });
    const sent = serve([filterPolicy(), newer, newer]);
    renderInFrame(<FilterPanel switches={ON} />);
    await user.type(await screen.findByRole('textbox', { name: 'Allowed exceptions' }), 'docs.example.com');
    await user.click(screen.getByRole('button', { name: 'Save filter' }));
    const dialog = await screen.findByRole('dialog', { name: 'The website filter changed meanwhile' });
    expect(sent.puts).toEqual([]);
    await user.click(within(dialog).getByRole('button', { name: 'Reload' }));
    await waitFor(() =>
      expect(screen.getByRole('textbox', { name: 'Blocked websites' })).toHaveValue(
        'reddit.com\nnews.example',
      ),
    );
    expect(screen.getByRole('textbox', { name: 'Allowed exceptions' })).toHaveValue('');

    await user.type(screen.getByRole('textbox', { name: 'Allowed exceptions' }), 'docs.example.com');
    await user.click(screen.getByRole('button', { name: 'Save filter' }));
    await screen.findByText(/Saved\./);
    expect(sent.puts).toHaveLength(1);
  });

  it('warns about switches that are off and Enforce without organisations, yet still saves', async () => {
    const user = userEvent.setup();
    const sent = serve([filterPolicy({ lockdownDisableFirmwareBoot: true })]);
    renderInFrame(
      <FilterPanel
        switches={{ urlFiltering: false, gitHubAccountRestriction: false, deviceLockdown: false }}
      />,
    );
    expect(await screen.findByText(/URL \/ website filtering is switched off above/)).toBeVisible();
    expect(screen.getByText(/GitHub account restriction is switched off above/)).toBeVisible();
    expect(screen.getByText(/Device lockdown is switched off above/)).toBeVisible();

    await user.clear(area('Approved GitHub organizations'));
    expect(screen.queryByText(/GitHub account restriction is switched off above/)).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Enforce' }));
    expect(screen.getByText('Unapproved GitHub accounts are actually blocked.')).toBeVisible();
    expect(screen.getByRole('alert')).toHaveTextContent(/Enforce with no approved organizations/);
    // The restriction is off here, so the uncovered hosts need no note.
    expect(screen.queryByText(/aren't covered by the account check/)).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Save filter' }));
    await screen.findByText(/Saved\./);
    expect(sent.puts[0]).toMatchObject({ enforcementMode: 'Enforce', approvedGitHubOrganizations: [] });
  });

  it('offers to block the uncovered GitHub hosts and appends desktop e-mail apps once', async () => {
    const user = userEvent.setup();
    serve([filterPolicy({ enforcementMode: 'Enforce', allowedDomains: ['gist.github.com'] })]);
    renderInFrame(<FilterPanel switches={ON} />);
    await user.click(await screen.findByRole('button', { name: '+ Block github.dev' }));
    expect(area('Blocked websites')).toHaveValue('reddit.com\ngithub.dev');
    expect(screen.queryByText(/aren't covered by the account check/)).toBeNull();

    const lockdown = area('Blocked applications (lockdown)');
    await user.type(lockdown, 'Outlook.exe');
    const button = screen.getByRole('button', { name: '+ Desktop email apps' });
    expect(button).toHaveAttribute('title', expect.stringMatching(/^Adds: outlook, olk, hxoutlook, /));
    await user.click(button);
    await user.click(button);
    const entries = (lockdown as HTMLTextAreaElement).value.split('\n');
    expect(entries[0]).toBe('Outlook.exe');
    expect(entries).toHaveLength(11);
  });

  it('says the state is unknown when the statuses fail, and that no guard reported when there are none', async () => {
    serve(undefined, 'fail');
    const { unmount } = renderInFrame(<FilterPanel switches={ON} />);
    expect(await screen.findByText(/it is unknown whether this policy is in force/)).toBeVisible();
    unmount();
    serve(undefined, []);
    renderInFrame(<FilterPanel switches={ON} />);
    expect(await screen.findByText(/No machine has reported a guard yet/)).toBeVisible();
  });
});

describe('GitHub organization token editor', SLOW, () => {
  it('is for Super Administrators: saves a pasted token, never shows it, and clears after asking', async () => {
    const user = userEvent.setup();
    const sent = serve();
    renderInFrame(<FilterPanel switches={ON} />);
    const input = await screen.findByLabelText('GitHub organization token');
    expect(screen.getByText('Not configured')).toBeVisible();
    expect(input).toHaveAttribute('type', 'password');

    await user.click(screen.getByRole('button', { name: 'Save token' }));
    expect(screen.getByText('Paste a fine-grained personal access token first.')).toBeVisible();
    expect(sent.tokens).toEqual([]);

    await user.type(input, '  github_pat_secret  ');
    await user.click(screen.getByRole('button', { name: 'Save token' }));
    expect(await screen.findByText('Token saved.')).toBeVisible();
    expect(sent.tokens).toEqual([{ token: 'github_pat_secret' }]);
    expect(input).toHaveValue('');
    expect(input).toHaveAttribute('placeholder', 'Paste a new token to replace the configured one');
    expect(screen.getByText(/^Configured · /)).toBeVisible();
    expect(document.body.textContent).not.toContain('github_pat_secret');

    await user.click(screen.getByRole('button', { name: 'Clear' }));
    const dialog = await screen.findByRole('dialog');
    expect(dialog).toHaveTextContent(/Clear the configured GitHub org token\?/);
    await user.click(within(dialog).getByRole('button', { name: 'Clear' }));
    expect(await screen.findByText('Token cleared.')).toBeVisible();
    expect(sent.clears).toBe(1);
    expect(screen.getByText('Not configured')).toBeVisible();
  });

  it('keeps edits elsewhere in the panel when the token changes', async () => {
    const user = userEvent.setup();
    serve();
    renderInFrame(<FilterPanel switches={ON} />);
    await user.type(await screen.findByRole('textbox', { name: 'Blocked websites' }), '\nvimeo.com');
    await user.type(screen.getByLabelText('GitHub organization token'), 'github_pat_x');
    await user.click(screen.getByRole('button', { name: 'Save token' }));
    await screen.findByText('Token saved.');
    expect(area('Blocked websites')).toHaveValue('reddit.com\nvimeo.com');
    expect(screen.getByRole('button', { name: 'Save filter' })).toBeEnabled();
  });

  it('is not offered to an Administrator', async () => {
    serve();
    renderInFrame(<FilterPanel switches={ON} />, { session: { role: 'Administrator' } });
    await screen.findByRole('textbox', { name: 'Blocked websites' });
    expect(screen.queryByText('GitHub organization token')).toBeNull();
  });
});
