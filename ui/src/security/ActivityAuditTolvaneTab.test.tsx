// The Tolvane tab of the logs page: offered only while the filter is on and its logs may be read.
import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { ActivityAuditPage } from './ActivityAuditPage';
import { TolvaneEventsContext } from './logsPanels';

const server = startServiceServer();

const FakeList = ({ rows }: { rows: readonly { vm: string }[] }) => (
  <p>events for {rows.map((r) => r.vm).join(', ')}</p>
);

function open(enabled: boolean, held: string[]): void {
  server.use(
    http.get(api('/api/vms'), () => HttpResponse.json({ items: [], totalCount: 0 })),
    http.get(api('/api/administrators'), () => HttpResponse.json([])),
    http.get(api('/api/activity'), () => HttpResponse.json({ items: [], totalCount: 0 })),
  );
  renderInFrame(
    <TolvaneEventsContext.Provider value={FakeList}>
      <ActivityAuditPage />
    </TolvaneEventsContext.Provider>,
    {
      attention: { tolvaneEnabled: enabled },
      estate: { rows: [workstationRow('a')] },
      access: { capabilities: { has: (p: string) => held.includes(p), loaded: true } },
    },
  );
}

describe('the Tolvane tab of the logs page', () => {
  it.each([
    [false, ['TolvaneViewLogs']],
    [true, ['TolvaneView']],
  ])('is not offered with the filter enabled %s and %j', (enabled, held) => {
    open(enabled, held);
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Activity', 'Audit Trail']);
  });

  it('shows the event list for the workstation rows', async () => {
    open(true, ['TolvaneViewLogs']);
    await userEvent.click(screen.getByRole('tab', { name: 'Tolvane' }));
    expect(screen.getByText('events for VM-a')).toBeInTheDocument();
  });
});
