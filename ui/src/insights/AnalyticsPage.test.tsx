import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { workstationRow } from '../test/rows';
import { api, startServiceServer } from '../test/serviceServer';
import type { ActivitySummary } from '../audit/types';
import { AnalyticsPage } from './AnalyticsPage';
import type { CategoryRule } from './types';

const server = startServiceServer();
vi.setConfig({ testTimeout: 20_000 });

const summary = (over: Partial<ActivitySummary> = {}): ActivitySummary => ({
  totalSeconds: 7200,
  productiveSeconds: 3600,
  neutralSeconds: 1800,
  unproductiveSeconds: 1200,
  unknownSeconds: 600,
  topApplications: [
    { applicationName: 'devenv', totalSeconds: 3600 },
    { applicationName: 'notepad', totalSeconds: 1800 },
  ],
  ...over,
});

interface Served {
  summaries: URLSearchParams[];
  created: unknown[];
  deleted: string[];
}

function serve(options: { rules?: CategoryRule[]; summary?: () => ActivitySummary | Response } = {}): Served {
  const seen: Served = { summaries: [], created: [], deleted: [] };
  let rules = options.rules ?? [];
  server.use(
    http.get(api('/api/activity/summary'), ({ request }) => {
      seen.summaries.push(new URL(request.url).searchParams);
      const answer = options.summary ? options.summary() : summary();
      return answer instanceof Response ? answer : HttpResponse.json(answer);
    }),
    http.get(api('/api/activity-category-rules'), () => HttpResponse.json(rules)),
    http.post(api('/api/activity-category-rules'), async ({ request }) => {
      const body = (await request.json()) as Omit<CategoryRule, 'id'>;
      seen.created.push(body);
      rules = [...rules, { id: `r${rules.length + 1}`, ...body }];
      return HttpResponse.json(rules[rules.length - 1], { status: 201 });
    }),
    http.delete(api('/api/activity-category-rules/:id'), ({ params }) => {
      seen.deleted.push(String(params.id));
      rules = rules.filter((r) => r.id !== params.id);
      return new HttpResponse(null, { status: 204 });
    }),
  );
  return seen;
}

const rows = [
  workstationRow('m1', { employee: 'Ava Moss', vm: 'ENG-WS-01' }),
  workstationRow('m2', { employee: '', vm: 'QA-WS-01' }),
];

describe('Analytics page', () => {
  it('reads the last 7 days with ten top applications, and again for a machine and a period', async () => {
    const seen = serve();
    const user = userEvent.setup();
    renderInFrame(<AnalyticsPage />, { estate: { rows } });

    expect(await screen.findByRole('region', { name: 'Total Tracked' })).toHaveTextContent('2h 0m');
    expect(screen.getByRole('region', { name: 'Productive' })).toHaveTextContent('50% ▲ 50%');
    expect(screen.getByRole('region', { name: 'Applications' })).toHaveTextContent('Top: devenv');
    const first = seen.summaries[0]!;
    expect(first.get('vmId')).toBeNull();
    expect(first.get('topApplications')).toBe('10');
    expect(Date.parse(first.get('toUtc')!) - Date.parse(first.get('fromUtc')!)).toBe(168 * 3_600_000);

    const machine = screen.getByRole('combobox', { name: 'Show analytics for' });
    expect(
      within(machine)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['All employees', 'Ava Moss · ENG-WS-01', 'QA-WS-01']);
    await user.selectOptions(machine, 'm2');
    await waitFor(() => expect(seen.summaries).toHaveLength(2));
    expect(seen.summaries[1]!.get('vmId')).toBe('m2');

    await user.click(screen.getByRole('button', { name: 'Today' }));
    await waitFor(() => expect(seen.summaries).toHaveLength(3));
    const today = seen.summaries[2]!;
    expect(Date.parse(today.get('toUtc')!) - Date.parse(today.get('fromUtc')!)).toBe(24 * 3_600_000);
  });

  it('refuses a short pattern and a priority that is not a whole number without sending; a good rule reloads all', async () => {
    const seen = serve();
    const user = userEvent.setup();
    renderInFrame(<AnalyticsPage />, { estate: { rows }, session: { role: 'Administrator' } });
    await screen.findByText('Add one above and the split at the top of this page fills in.', {
      exact: false,
    });

    const pattern = screen.getByRole('textbox', { name: 'Pattern' });
    await user.type(pattern, ' a {Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent('A pattern must be at least 2 characters.');
    expect(screen.getByRole('button', { name: 'Add rule' })).toBeDisabled();

    await user.clear(pattern);
    await user.type(pattern, 'notepad');
    const priority = screen.getByRole('spinbutton', { name: 'Priority' });
    await user.clear(priority);
    await user.type(priority, '1.5');
    await user.click(screen.getByRole('button', { name: 'Add rule' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('The priority must be a whole number.');
    expect(seen.created).toEqual([]);

    await user.clear(priority);
    await user.type(priority, '3');
    await user.selectOptions(screen.getByRole('combobox', { name: 'Category' }), 'Neutral');
    const before = seen.summaries.length;
    await user.click(screen.getByRole('button', { name: 'Add rule' }));
    await screen.findByText('notepad', { selector: 'code' });
    expect(seen.created).toEqual([
      { field: 'Application', pattern: 'notepad', category: 'Neutral', priority: 3 },
    ]);
    expect(pattern).toHaveValue('');
    expect(screen.getByRole('combobox', { name: 'Category' })).toHaveValue('Neutral');
    expect(priority).toHaveValue(3);
    await waitFor(() => expect(seen.summaries.length).toBe(before + 1));
    expect(screen.queryByRole('alert')).toBeNull();

    await user.click(screen.getByRole('button', { name: 'Delete rule notepad' }));
    await waitFor(() => expect(screen.queryByText('notepad', { selector: 'code' })).toBeNull());
    expect(seen.deleted).toEqual(['r1']);
    await waitFor(() => expect(seen.summaries.length).toBe(before + 2));
  });

  it('a failed delete keeps the list and says why; an unknown category is grey', async () => {
    serve({ rules: [{ id: 'x', field: 'Url', pattern: 'youtube', category: 'Distracting', priority: 5 }] });
    server.use(
      http.delete(api('/api/activity-category-rules/:id'), () =>
        HttpResponse.json({ message: 'Rules are locked.' }, { status: 409 }),
      ),
    );
    const user = userEvent.setup();
    renderInFrame(<AnalyticsPage />, { estate: { rows } });
    const pill = await screen.findByText('Distracting');
    expect(pill).toHaveAttribute('data-tone', 'grey');
    expect(pill.closest('li')).toHaveTextContent(/^URLyoutubeDistractingpriority 5/);
    expect(screen.getByText('priority 5')).toBeVisible();
    await user.click(screen.getByRole('button', { name: 'Delete rule youtube' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Rules are locked.');
    expect(screen.getByText('youtube')).toBeVisible();
  });

  it('a read-only monitor sees the rules but no form; nothing tracked shows the empty state', async () => {
    serve({ summary: () => summary({ totalSeconds: 0, topApplications: [] }) });
    renderInFrame(<AnalyticsPage />, { estate: { rows }, session: { role: 'ReadOnlyMonitor' } });
    expect(await screen.findByText('No activity recorded for this period')).toBeVisible();
    expect(
      await screen.findByText(
        'An administrator can add rules here, and the split at the top of this page will fill in.',
        {
          exact: false,
        },
      ),
    ).toBeVisible();
    expect(screen.queryByRole('button', { name: 'Add rule' })).toBeNull();
  });

  it('a failed summary shows the message and no figures', async () => {
    serve({ summary: () => HttpResponse.json({ message: 'Analytics store down.' }, { status: 503 }) });
    renderInFrame(<AnalyticsPage />, { estate: { rows } });
    expect(await screen.findByText('Analytics store down.')).toBeVisible();
    expect(screen.queryByRole('region', { name: 'Total Tracked' })).toBeNull();
  });
});
