import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import { TolvaneSection } from './TolvaneSection';

const server = startServiceServer();

const SUMMARY = {
  total: 3,
  blocked: 2,
  alerted: 1,
  allowed: 0,
  topBlockedDomains: [{ domain: 'mega.nz', count: 2 }],
};

function serve(status: () => Response = () => HttpResponse.json({ enabled: true })): void {
  server.use(
    http.get(api('/api/tolvane/status'), status),
    http.get(api('/api/tolvane/events/summary'), () => HttpResponse.json(SUMMARY)),
  );
}

function open(held: string[]) {
  return renderInFrame(<TolvaneSection />, {
    estate: { rows: [workstationRow('a'), workstationRow('b')] },
    access: { capabilities: { has: (p: string) => held.includes(p), loaded: true } },
  });
}

afterEach(() => window.localStorage.clear());

describe('Tolvane section', () => {
  it('opens on the overview: status, tiles, top blocked and the cards of every visible section', async () => {
    serve();
    open(['TolvaneView', 'TolvaneViewLogs']);
    expect(await screen.findByText('TOP BLOCKED (24 H)')).toBeInTheDocument();
    expect(screen.getByText(/Tolvane is/).textContent).toBe('Tolvane is enabled for 2 monitored machines.');
    expect(screen.getByText('Flagged').nextSibling?.textContent).toBe('1');
    expect(screen.getByRole('button', { name: /^Settings/ })).toBeInTheDocument();
    expect(window.localStorage.getItem('tolvane.nav')).toBe('overview|');
  });

  it('shows "…" for a status that cannot be read', async () => {
    serve(() => HttpResponse.json({ message: 'down' }, { status: 500 }));
    open(['TolvaneView']);
    await screen.findByText('TOP BLOCKED (24 H)');
    expect(screen.getByText(/Tolvane is/).textContent).toBe('Tolvane is … for 2 monitored machines.');
  });

  it('moves a remembered position the administrator may not see, and stores the correction', async () => {
    window.localStorage.setItem('tolvane.nav', 'access|services');
    open(['TolvaneViewLogs']);
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual(['Governance']);
    expect(screen.getByRole('button', { name: /^Activity/ })).toBeInTheDocument();
    expect(window.localStorage.getItem('tolvane.nav')).toBe('governance|');
  });

  it('opens a section from its card and comes back with the tab button', async () => {
    window.localStorage.setItem('tolvane.nav', 'data|');
    server.use(
      http.get(api('/api/tolvane/github/:what'), () => HttpResponse.json([])),
      http.get(api('/api/tolvane/google-workspace/policies'), () => HttpResponse.json([])),
      http.get(api('/api/tolvane/policies/assignable-employees'), () => HttpResponse.json([])),
    );
    open(['TolvaneView']);
    await userEvent.click(screen.getByRole('button', { name: /^GitHub Access Control/ }));
    expect(screen.getByRole('heading', { level: 2, name: 'GitHub Access Control' })).toBeInTheDocument();
    expect(window.localStorage.getItem('tolvane.nav')).toBe('data|github');
    await userEvent.click(screen.getByRole('button', { name: 'Data' }));
    await userEvent.click(screen.getByRole('button', { name: /^Google Workspace/ }));
    expect(await screen.findByText('No Google Workspace services returned.')).toBeInTheDocument();
    // The current tab, chosen again, closes the section as well.
    await userEvent.click(screen.getByRole('tab', { name: 'Data' }));
    expect(screen.getByRole('button', { name: /^File Transfer & DLP/ })).toBeInTheDocument();
    expect(window.localStorage.getItem('tolvane.nav')).toBe('data|');
  });

  it('without any Tolvane permission shows only the refusal', () => {
    open([]);
    expect(screen.getByText('You don’t have permission to use Tolvane.')).toBeInTheDocument();
    expect(screen.queryByRole('tablist')).toBeNull();
  });
});
