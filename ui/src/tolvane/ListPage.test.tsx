import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { ListPage } from './ListPage';
import type { BypassAssessment, ListRule } from './types';

const server = startServiceServer();

const RISKY: BypassAssessment = {
  highRisk: true,
  bypasses: [
    {
      id: 'd1',
      domain: 'teamviewer.com',
      includeSubdomains: true,
      group: 'Remote-access tools',
      highRisk: true,
    },
  ],
};

function setup(held = ['TolvaneView', 'TolvaneManageAllowlist']) {
  const posted: Record<string, unknown>[] = [];
  const assessed: string[] = [];
  server.use(
    http.get(api('/api/tolvane/lists/allow'), () => HttpResponse.json([] as ListRule[])),
    http.post(api('/api/tolvane/lists/allow/assess'), async ({ request }) => {
      const { domain } = (await request.json()) as { domain: string };
      assessed.push(domain);
      return HttpResponse.json(domain.includes('teamviewer') ? RISKY : { highRisk: false, bypasses: [] });
    }),
    http.post(api('/api/tolvane/lists/allow'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      posted.push(body);
      if (!body.acknowledgeRisk && String(body.domain).includes('teamviewer'))
        return HttpResponse.json({ requiresAcknowledgement: true, assessment: RISKY }, { status: 409 });
      if (body.domain === 'dup.example.com') return HttpResponse.json({ message: 'x' }, { status: 409 });
      return HttpResponse.json(
        {
          id: 'n1',
          domain: body.domain,
          display: body.domain,
          enabled: true,
          source: 'Manual',
          scopeLevel: body.scopeLevel,
          scopeLabel: body.scopeLabel,
        },
        { status: 201 },
      );
    }),
    http.post(api('/api/tolvane/lists/allow/import'), () =>
      HttpResponse.json({ added: 1, skipped: 2, invalid: ['a', 'b', 'c', 'd', 'e'] }),
    ),
  );
  renderInFrame(<ListPage kind="allow" />, {
    estate: { rows: [workstationRow('a')] },
    access: { capabilities: { has: (p: string) => held.includes(p), loaded: true } },
  });
  return { posted, assessed };
}

describe('Allowlist', () => {
  it('checks the typed domain once typing pauses, and shows what it reopens', async () => {
    const { assessed } = setup();
    await screen.findByText('No exceptions yet.');
    await userEvent.type(screen.getByRole('textbox', { name: 'Domain' }), 'portal.teamviewer.com');
    expect(await screen.findByText(/Reopens a high-risk block: \*\.teamviewer\.com/)).toBeInTheDocument();
    // One question for the finished text, none for each keystroke.
    expect(assessed).toEqual(['portal.teamviewer.com']);
    await userEvent.clear(screen.getByRole('textbox', { name: 'Domain' }));
    expect(screen.queryByText(/Reopens/)).toBeNull();
  });

  it('acknowledging resends the request that was refused, not the form as edited since', async () => {
    const { posted } = setup();
    await screen.findByText('No exceptions yet.');
    await userEvent.type(screen.getByRole('textbox', { name: 'Domain' }), 'portal.teamviewer.com');
    await userEvent.type(screen.getByRole('textbox', { name: 'Reason' }), 'vendor');
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Applies to' }), 'a');
    await userEvent.click(screen.getByRole('button', { name: 'Allow' }));
    const panel = await screen.findByRole('alert', { name: 'High-risk allow' });
    expect(panel).toHaveTextContent('*.teamviewer.com — Remote-access tools');
    expect(panel).toHaveTextContent('HIGH RISK');
    await userEvent.type(screen.getByRole('textbox', { name: 'Reason' }), ' edited');
    await userEvent.click(screen.getByRole('button', { name: 'I understand — allow it anyway' }));
    expect(
      await screen.findByText('portal.teamviewer.com added to the allowlist for Person a · VM-a.'),
    ).toBeInTheDocument();
    expect(posted).toHaveLength(2);
    expect(posted[1]).toEqual({ ...posted[0], acknowledgeRisk: true });
    expect(posted[0]).toMatchObject({
      reason: 'vendor',
      scopeLevel: 6,
      scopeSubjectId: 'a',
      acknowledgeRisk: false,
    });
    expect(screen.queryByRole('alert', { name: 'High-risk allow' })).toBeNull();
    expect(screen.getByRole('textbox', { name: 'Domain' })).toHaveValue('');
  });

  it('a blank domain sends nothing; a duplicate says so', async () => {
    const { posted } = setup();
    await screen.findByText('No exceptions yet.');
    await userEvent.click(screen.getByRole('button', { name: 'Allow' }));
    expect(screen.getAllByText(/^Type a domain to allow first — e\.g\. /)).toHaveLength(2);
    expect(posted).toEqual([]);
    await userEvent.type(screen.getByRole('textbox', { name: 'Domain' }), 'dup.example.com{Enter}');
    expect(await screen.findByText('That rule already exists.')).toBeInTheDocument();
  });

  it('reports an import with the first three invalid lines', async () => {
    setup();
    await screen.findByText('No exceptions yet.');
    await userEvent.click(screen.getByRole('button', { name: 'Bulk import' }));
    const importButton = screen.getByRole('button', { name: 'Import' });
    expect(importButton).toBeDisabled();
    await userEvent.type(screen.getByRole('textbox', { name: 'Domains to import' }), 'a.com');
    await userEvent.click(importButton);
    expect(
      await screen.findByText('Import: 1 added, 2 already present, 5 invalid — a; b; c ….'),
    ).toBeInTheDocument();
    expect(screen.queryByRole('textbox', { name: 'Domains to import' })).toBeNull();
  });

  it('without the manage permission shows no form', async () => {
    setup(['TolvaneView']);
    await screen.findByText('No exceptions yet.');
    expect(screen.queryByRole('textbox', { name: 'Domain' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Bulk import' })).toBeNull();
    expect(screen.getByText('0 active · 0 total')).toBeInTheDocument();
  });
});
