import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { ServicesPage } from './ServicesPage';
import type { CatalogService } from './types';

const server = startServiceServer();

function service(key: string, over: Partial<CatalogService> = {}): CatalogService {
  return {
    key,
    name: key.toUpperCase(),
    categoryName: 'File Sharing',
    risk: 'High',
    domains: [`${key}.com`],
    apiDomains: [],
    cdnDomains: [],
    executables: [],
    enforcementMethods: ['DNS'],
    classification: 'Storage',
    description: '',
    isCustom: false,
    rules: [],
    effective: { blocked: false, explanation: 'No rule — allowed by default.', hasConflict: false },
    ...over,
  };
}

const LIST = [
  service('box', {
    effective: {
      blocked: true,
      explanation: 'Blocked for everyone through its category File Sharing.',
      hasConflict: false,
    },
    rules: [{ id: 'r-org', action: 'Block', scopeLevel: 0 }],
  }),
  service('mega', {
    effective: {
      blocked: false,
      explanation: 'Allowed on this machine, overriding the organization rule.',
      hasConflict: true,
    },
    rules: [
      { id: 'r-vm', action: 'Allow', scopeLevel: 6, scopeSubjectId: 'b', scopeLabel: 'Person b · VM-b' },
    ],
  }),
  service('drop', { domains: ['a.com', 'b.com', 'c.com', 'd.com'] }),
];

function setup(held: string[], bulk = { applied: 1, errors: [] as { key: string; message: string }[] }) {
  const sent: unknown[] = [];
  const reads: string[] = [];
  server.use(
    http.get(api('/api/tolvane/catalog/services'), ({ request }) => {
      reads.push(new URL(request.url).search);
      return HttpResponse.json(LIST);
    }),
    http.get(api('/api/tolvane/catalog/categories'), () => HttpResponse.json([])),
    http.put(api('/api/tolvane/catalog/rules/bulk'), async ({ request }) => {
      sent.push(await request.json());
      return HttpResponse.json(bulk);
    }),
  );
  renderInFrame(<ServicesPage />, {
    estate: { rows: [workstationRow('a'), workstationRow('b')] },
    access: { capabilities: { has: (p: string) => held.includes(p), loaded: true } },
  });
  return { sent, reads };
}

const row = (name: string): HTMLElement =>
  screen.getByRole('cell', { name: new RegExp(`^${name}`) }).closest('tr')!;

describe('Websites & Apps', () => {
  it('shows each service’s effective state: switch name, state word, conflict mark and domains', async () => {
    setup(['TolvaneView', 'TolvaneManagePolicy']);
    await screen.findByRole('switch', { name: 'Allow BOX' });
    expect(screen.getByText('1 blocked · 3 in catalog')).toBeInTheDocument();
    expect(within(row('BOX')).getByText('BLOCKED')).toBeInTheDocument();
    expect(within(row('MEGA')).getByText('ALLOWED')).toBeInTheDocument();
    expect(screen.getByRole('switch', { name: 'Block MEGA' })).toBeEnabled();
    expect(screen.getByText(/overriding the organization rule/).className).toMatch(/conflict/);
    expect(screen.getByText(/Blocked for everyone/).className).not.toMatch(/conflict/);
    expect(screen.getByText('a.com · b.com · c.com +1')).toBeInTheDocument();
  });

  it('offers clearing only the rule at exactly the viewed scope', async () => {
    const { reads } = setup(['TolvaneView', 'TolvaneManagePolicy']);
    await screen.findByRole('switch', { name: 'Allow BOX' });
    await userEvent.click(screen.getByRole('button', { name: 'Details of BOX' }));
    expect(screen.getByText('BLOCK for everyone')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Clear the organization rule (inherit)' })).toBeInTheDocument();

    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Viewing' }), 'a');
    await screen.findByRole('switch', { name: 'Allow BOX' });
    expect(reads).toContain('?vmId=a');
    expect(screen.queryByRole('button', { name: /Clear the/ })).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Details of MEGA' }));
    // MEGA's rule is for machine b, not the viewed machine a.
    expect(screen.queryByRole('button', { name: /Clear the/ })).toBeNull();
  });

  it('without the manage permission: no selection, disabled switches, no catalog buttons', async () => {
    setup(['TolvaneView']);
    expect(await screen.findByRole('switch', { name: 'Allow BOX' })).toBeDisabled();
    expect(screen.queryByRole('checkbox')).toBeNull();
    expect(screen.queryByRole('button', { name: 'Add service' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Load default catalog' })).toBeNull();
  });

  it('search narrows by name, category or domain, and says when nothing matches', async () => {
    setup(['TolvaneView']);
    await screen.findByRole('switch', { name: 'Allow BOX' });
    const search = screen.getByRole('textbox', { name: 'Search services' });
    await userEvent.type(search, 'D.CO');
    expect(screen.getAllByRole('switch').map((s) => s.getAttribute('aria-label'))).toEqual(['Block DROP']);
    await userEvent.clear(search);
    await userEvent.type(search, 'nothing-like-it');
    expect(screen.getByText('No services match.')).toBeInTheDocument();
  });

  it('bulk-blocks the selection for the viewed machine and reports the result in the singular', async () => {
    const { sent } = setup(['TolvaneView', 'TolvaneManagePolicy'], {
      applied: 1,
      errors: [{ key: 'mega', message: 'x' }],
    });
    await screen.findByRole('switch', { name: 'Allow BOX' });
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Viewing' }), 'b');
    await screen.findByRole('switch', { name: 'Allow BOX' });
    await userEvent.click(screen.getByRole('checkbox', { name: 'Select DROP' }));
    await userEvent.click(screen.getByRole('checkbox', { name: 'Select MEGA' }));
    expect(screen.getByText('2 services selected')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Block selected' }));
    expect(await screen.findByText('1 service blocked; 1 failed.')).toBeInTheDocument();
    expect(sent).toEqual([
      {
        targetKind: 'Service',
        targetKeys: ['drop', 'mega'],
        action: 'Block',
        scopeLevel: 6,
        scopeSubjectId: 'b',
        scopeLabel: 'Person b · VM-b',
      },
    ]);
    expect(screen.queryByRole('region', { name: 'Selection' })).toBeNull();
  });
});
