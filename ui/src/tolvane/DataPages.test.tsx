import { screen, within } from '@testing-library/react';
import userEventBase from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { FileTransferPage } from './FileTransferPage';
import { GoogleWorkspacePage } from './GoogleWorkspacePage';
import type { FileTransferPolicy, GooglePolicyView } from './types';

const server = startServiceServer();
// No pause between keystrokes: these forms are typed into a lot.
const userEvent = userEventBase.setup({ delay: null });
const manage = (p: string) => ({
  capabilities: { has: (c: string) => c === 'TolvaneView' || c === p, loaded: true },
});

describe('File Transfer & DLP', () => {
  function setup(policies: FileTransferPolicy[]) {
    const sent: unknown[] = [];
    server.use(
      http.get(api('/api/tolvane/dlp/policies'), () => HttpResponse.json(policies)),
      http.get(api('/api/tolvane/lists/deny'), () => HttpResponse.json({ message: 'no' }, { status: 500 })),
      http.get(api('/api/tolvane/policies/assignable-employees'), () => HttpResponse.json([])),
      http.put(api('/api/tolvane/dlp/policies'), async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ id: 'x' });
      }),
    );
    renderInFrame(<FileTransferPage />, {
      estate: { rows: [workstationRow('a')] },
      access: manage('TolvaneManageDlp'),
    });
    return { sent };
  }

  it('fills the form from the stored default and sends nothing for a cap that is not above zero', async () => {
    const { sent } = setup([{ id: 'o', scopeLevel: 0, maxBytes: 1572864, allowedExtensions: ['pdf'] }]);
    const cap = screen.getByRole('textbox', { name: 'Organization size cap (MB)' });
    await screen.findByDisplayValue('1.5');
    expect(screen.getByRole('textbox', { name: 'Organization allowed types' })).toHaveValue('pdf');
    expect(screen.getByText('None loaded yet.')).toBeInTheDocument();
    // The conversion's cases are in the text table; here, that a refused cap sends nothing.
    await userEvent.clear(cap);
    await userEvent.type(cap, '0');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('The size cap must be a number greater than zero.')).toBeInTheDocument();
    expect(sent).toEqual([]);
  });

  it('sends the cap in bytes and the types without dots, lower-cased, once each', async () => {
    const { sent } = setup([]);
    const cap = screen.getByRole('textbox', { name: 'Organization size cap (MB)' });
    await screen.findByText('No overrides — every machine follows the organization default.');
    await userEvent.clear(cap);
    await userEvent.type(cap, '0.5');
    const types = screen.getByRole('textbox', { name: 'Organization allowed types' });
    await userEvent.clear(types);
    await userEvent.type(types, '.PDF, pdf, DOCX,,');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Saved.')).toBeInTheDocument();
    expect(sent).toEqual([{ maxBytes: 524288, allowedExtensions: ['pdf', 'docx'], scopeLevel: 0 }]);
  });

  it('keeps Add override off until a machine is chosen and the cap is above zero', async () => {
    const { sent } = setup([]);
    await screen.findByText('No overrides — every machine follows the organization default.');
    const add = screen.getByRole('button', { name: 'Add override' });
    expect(add).toBeDisabled();
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Machine' }), 'a');
    expect(add).toBeEnabled();
    await userEvent.clear(screen.getByRole('textbox', { name: 'Override cap (MB)' }));
    expect(add).toBeDisabled();
    await userEvent.type(screen.getByRole('textbox', { name: 'Override cap (MB)' }), '5');
    await userEvent.click(add);
    expect(await screen.findByText('Override added.')).toBeInTheDocument();
    expect(sent[0]).toMatchObject({
      maxBytes: 5242880,
      scopeLevel: 6,
      scopeSubjectId: 'a',
      scopeLabel: 'VM-a',
    });
  });
});

describe('Google Workspace', () => {
  it('shows known services only, and "No rule" only where an organisation rule exists', async () => {
    const views: GooglePolicyView[] = [
      {
        service: 'Gmail',
        effectiveDecision: null,
        overrides: [{ id: 'm', scopeLevel: 6, scopeLabel: 'WS', decision: 'Block' }],
      },
      {
        service: 'Drive',
        effectiveDecision: 'Block',
        overrides: [{ id: 'o', scopeLevel: 0, decision: 'Block' }],
      },
      { service: 'Keep', effectiveDecision: 'Allow', overrides: [] },
    ];
    server.use(
      http.get(api('/api/tolvane/google-workspace/policies'), () => HttpResponse.json(views)),
      http.get(api('/api/tolvane/policies/assignable-employees'), () => HttpResponse.json([])),
    );
    renderInFrame(<GoogleWorkspacePage />, { estate: { rows: [] }, access: manage('TolvaneManageGoogle') });
    expect(await screen.findByRole('button', { name: 'No rule for Gmail' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'No rule for Drive' })).toBeEnabled();
    expect(screen.queryByText('Keep')).toBeNull();
    const gmail = screen.getByText('Gmail').closest('tr')!;
    expect(within(gmail).getByText('NO RULE')).toBeInTheDocument();
    expect(within(gmail).getByText('1 override')).toBeInTheDocument();
  });
});
