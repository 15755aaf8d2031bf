import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { TolvaneEventList } from './EventList';
import type { TolvaneEvent } from './types';

const server = startServiceServer();

function event(i: number, over: Partial<TolvaneEvent> = {}): TolvaneEvent {
  return {
    id: `e${i}`,
    occurredUtc: '2026-03-01T10:00:00Z',
    employeeName: 'Person a',
    virtualMachineId: 'a',
    line: `line ${i}`,
    reason: null,
    result: 'Blocked',
    kind: 'DnsQuery',
    severity: 'High',
    securityViolationId: null,
    ...over,
  };
}

function setup(total: number, items: TolvaneEvent[]) {
  const queries: string[] = [];
  server.use(
    http.get(api('/api/tolvane/events'), ({ request }) => {
      queries.push(new URL(request.url).search);
      return HttpResponse.json({ items, totalCount: total });
    }),
    http.get(api('/api/tolvane/events/summary'), () =>
      HttpResponse.json({ message: 'no summary' }, { status: 500 }),
    ),
  );
  const rows = [workstationRow('a')];
  renderInFrame(<TolvaneEventList rows={rows} />);
  return queries;
}

describe('Tolvane event list', () => {
  it.each([
    [50, 0],
    [51, 2],
  ])('%i matching events show %i pagers', async (total, pagers) => {
    setup(total, [event(1)]);
    await screen.findByText('line 1');
    expect(screen.queryAllByRole('navigation', { name: /events pages/ })).toHaveLength(pagers);
  });

  it('shows who, the kind, a severity badge except for Informational, and the incident mark', async () => {
    setup(3, [
      event(1, { severity: 'Informational', result: 'Allowed', kind: 'Identity', reason: 'Signed in' }),
      event(2, { securityViolationId: 'v1', virtualMachineId: '0123456789abcdef', employeeName: null }),
      event(3, { kind: 'Printer' }),
    ]);
    const first = (await screen.findByText('line 1')).closest('tr')!;
    expect(within(first).getByText('Person a — VM-a')).toBeInTheDocument();
    expect(within(first).getByText('Sign-in')).toBeInTheDocument();
    expect(within(first).queryByText('INFORMATIONAL')).toBeNull();
    expect(within(first).getByText(/Signed in/)).toBeInTheDocument();
    const second = screen.getByText('line 2').closest('tr')!;
    expect(within(second).getByText('— — 01234567')).toBeInTheDocument();
    expect(within(second).getByText('HIGH')).toBeInTheDocument();
    expect(
      within(second).getByRole('img', { name: 'Raised a Security Center incident' }),
    ).toBeInTheDocument();
    expect(within(screen.getByText('line 3').closest('tr')!).getByText('Printer')).toBeInTheDocument();
    // A failed summary hides the tiles.
    expect(screen.queryByText('Events (24 h)')).toBeNull();
  });

  it('a filter or an applied search returns to page 1; typing alone changes nothing', async () => {
    const queries = setup(120, [event(1)]);
    await screen.findByText('line 1');
    await userEvent.click(screen.getAllByRole('button', { name: 'Page 3' })[0]!);
    await screen.findByText('line 1');
    expect(queries.at(-1)).toBe('?page=3&pageSize=50');
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Minimum severity' }), 'High');
    expect(queries.at(-1)).toBe('?minSeverity=High&page=1&pageSize=50');
    const search = screen.getByRole('textbox', { name: 'Search Tolvane events' });
    await userEvent.type(search, ' mega ');
    expect(queries.at(-1)).toBe('?minSeverity=High&page=1&pageSize=50');
    await userEvent.type(search, '{Enter}');
    expect(queries.at(-1)).toBe('?minSeverity=High&q=mega&page=1&pageSize=50');
  });

  it('says when nothing matches a filter, and when there is nothing at all', async () => {
    setup(0, []);
    expect(await screen.findByText('No Tolvane events yet.')).toBeInTheDocument();
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Result' }), 'Alerted');
    expect(await screen.findByText('No Tolvane events match.')).toBeInTheDocument();
  });
});
