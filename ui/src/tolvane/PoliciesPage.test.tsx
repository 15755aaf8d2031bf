import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse, delay } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { PoliciesPage } from './PoliciesPage';
import type { NamedPolicyDetail, NamedPolicySummary } from './types';

const server = startServiceServer();

const summary = (id: string, over: Partial<NamedPolicySummary> = {}): NamedPolicySummary => ({
  id,
  name: `Policy ${id}`,
  description: null,
  isTemplate: false,
  ruleCount: 1,
  assignmentCount: 0,
  versionCount: 1,
  ...over,
});

const detail = (id: string, key: string): NamedPolicyDetail => ({
  ...summary(id),
  currentVersion: {
    versionNumber: 3,
    hash: 'abcdef0123456789',
    rules: [{ targetKind: 'Domain', targetKey: key, includeSubdomains: false, action: 'Block', target: key }],
  },
  assignments: [],
});

function setup(held = ['TolvaneView', 'TolvaneManagePolicy']) {
  const saved: unknown[] = [];
  const assigned: unknown[] = [];
  server.use(
    http.get(api('/api/tolvane/policies'), () =>
      HttpResponse.json([summary('t', { isTemplate: true, name: 'Baseline' }), summary('a'), summary('b')]),
    ),
    http.get(api('/api/tolvane/policies/assignable-employees'), () => HttpResponse.json([])),
    http.get(api('/api/tolvane/policies/:id'), async ({ params }) => {
      // Policy a answers late: by then another card is open.
      if (params.id === 'a') await delay(300);
      return HttpResponse.json(detail(String(params.id), `${String(params.id)}.example.com`));
    }),
    http.put(api('/api/tolvane/policies/:id/rules'), async ({ request }) => {
      saved.push(await request.json());
      return new HttpResponse(null, { status: 204 });
    }),
    http.post(api('/api/tolvane/policies/:id/assignments'), async ({ request }) => {
      assigned.push(await request.json());
      return new HttpResponse(null, { status: 201 });
    }),
  );
  renderInFrame(<PoliciesPage />, {
    estate: { rows: [workstationRow('m')] },
    access: { capabilities: { has: (p: string) => held.includes(p), loaded: true } },
  });
  return { saved, assigned };
}

const card = (name: string): HTMLElement => screen.getByRole('article', { name });

describe('Named policies', () => {
  it('drops a late detail of a policy that is no longer open', async () => {
    setup();
    await userEvent.click(await screen.findByRole('button', { name: /Policy a/ }));
    await userEvent.click(screen.getByRole('button', { name: /Policy b/ }));
    expect(await within(card('Policy b')).findByText('RULES · v3 · abcdef0123')).toBeInTheDocument();
    await new Promise((r) => setTimeout(r, 400));
    expect(within(card('Policy b')).getByRole('textbox', { name: 'Target key' })).toHaveValue(
      'b.example.com',
    );
    expect(within(card('Policy a')).queryByText(/RULES/)).toBeNull();
  });

  it('asks before publishing a version with no rules, and publishes only when confirmed', async () => {
    const { saved } = setup();
    await userEvent.click(await screen.findByRole('button', { name: /Policy b/ }));
    const body = card('Policy b');
    await userEvent.clear(await within(body).findByRole('textbox', { name: 'Target key' }));
    await userEvent.click(within(body).getByRole('button', { name: 'Save as new version' }));
    const dialog = await screen.findByRole('dialog', { name: 'Publish a version with no rules' });
    await userEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(saved).toEqual([]);
    await userEvent.click(within(body).getByRole('button', { name: 'Save as new version' }));
    await userEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Publish' }));
    expect(await screen.findByText('New version saved.')).toBeInTheDocument();
    expect(saved).toEqual([{ rules: [] }]);
  });

  it('keeps Assign off for a department without a name and for a machine not chosen', async () => {
    const { assigned } = setup();
    await userEvent.click(await screen.findByRole('button', { name: /Policy b/ }));
    const body = card('Policy b');
    const level = await within(body).findByRole('combobox', { name: 'Scope level' });
    const assign = within(body).getByRole('button', { name: 'Assign' });
    await userEvent.selectOptions(level, '1');
    expect(assign).toBeDisabled();
    await userEvent.type(within(body).getByRole('textbox', { name: 'Department' }), '   ');
    expect(assign).toBeDisabled();
    await userEvent.selectOptions(level, '6');
    expect(assign).toBeDisabled();
    await userEvent.selectOptions(within(body).getByRole('combobox', { name: 'Machine' }), 'm');
    await userEvent.click(assign);
    expect(await screen.findByText('Assigned.')).toBeInTheDocument();
    expect(assigned).toEqual([{ scopeLevel: 6, subjectId: 'm', label: 'VM-m' }]);
  });

  it('lists templates first and offers no editing without the manage permission', async () => {
    setup(['TolvaneView']);
    expect(await screen.findByText('TEMPLATES (OPT-IN)')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Apply' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'New policy' })).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: /Policy b/ }));
    expect(await within(card('Policy b')).findByText('b.example.com')).toBeInTheDocument();
    expect(within(card('Policy b')).getByText('BLOCK')).toBeInTheDocument();
    expect(within(card('Policy b')).queryByRole('button', { name: 'Save as new version' })).toBeNull();
  });
});
