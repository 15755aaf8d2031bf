import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { ReportTab } from './ReportTab';
import type { DailyReport } from './types';

const server = startServiceServer();
// Renders with typing are slow on a busy two-core machine.
vi.setConfig({ testTimeout: 20_000 });
const originalZone = process.env.TZ;

afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = originalZone;
});

const report = (over: Partial<DailyReport> = {}): DailyReport => ({
  model: 'template',
  narrative: 'Ava Moss was tracked for 1h 1m.',
  totalSeconds: 3660,
  productiveSeconds: 1830,
  neutralSeconds: 1220,
  unproductiveSeconds: 610,
  breakCount: 1,
  breakSeconds: 600,
  topApps: ['devenv', 'Code', 'chrome', 'Teams', 'EXCEL', 'notepad'].map((name, i) => ({
    name,
    seconds: 600 - i * 60,
  })),
  topSites: [],
  taskHighlights: ['Order export fix'],
  generatedUtc: '2026-03-09T18:00:00Z',
  ...over,
});

const dayInput = (): HTMLInputElement => screen.getByLabelText('DAY');

describe('Report tab', () => {
  it('starts on the viewer’s local date, not the UTC one', async () => {
    process.env.TZ = 'America/New_York';
    vi.useFakeTimers({ toFake: ['Date'], now: new Date('2026-03-10T01:30:00Z') }); // 20:30 on the 9th there
    const asked: string[] = [];
    server.use(
      http.get(api('/api/vms/m1/reports/:date'), ({ params }) => {
        asked.push(String(params.date));
        return HttpResponse.json({ message: 'No report for this day.' }, { status: 404 });
      }),
    );
    render(<ReportTab vmId="m1" />);
    await screen.findByText('No report for this day yet');
    expect(asked).toEqual(['2026-03-09']);
    expect(dayInput()).toHaveValue('2026-03-09');
    expect(dayInput()).toHaveAttribute('max', '2026-03-09');
  });

  it('a day without a report offers to generate one, then shows the report', async () => {
    let body: unknown;
    server.use(
      http.get(api('/api/vms/m1/reports/:date'), () => HttpResponse.json({}, { status: 404 })),
      http.post(api('/api/vms/m1/reports/generate'), async ({ request }) => {
        body = await request.json();
        return HttpResponse.json(report());
      }),
    );
    render(<ReportTab vmId="m1" />);
    await screen.findByText("Generate one to summarise the employee's apps, sites and tasks.");
    fireEvent.change(dayInput(), { target: { value: '2026-03-02' } });
    await userEvent.click(await screen.findByRole('button', { name: 'Generate report' }));

    await screen.findByText('Ava Moss was tracked for 1h 1m.');
    expect(body).toEqual({ date: '2026-03-02' });
    expect(screen.getByText('Template')).toHaveAttribute(
      'title',
      'Deterministic summary (no Claude key configured)',
    );
    expect(screen.getByText('PRODUCTIVITY · 1h 1m tracked')).toBeVisible();
    expect(screen.getByText('1 break · 10m')).toBeVisible();
    expect(screen.getByRole('img', { name: '50% productive, 33% neutral, 17% unproductive' })).toBeVisible();
    const apps = screen.getByRole('region', { name: 'TOP APPLICATIONS' });
    expect(within(apps).getAllByRole('listitem')).toHaveLength(5);
    expect(within(apps).queryByText('notepad')).toBeNull();
    expect(within(screen.getByRole('region', { name: 'TOP WEBSITES' })).getByText('—')).toBeVisible();
    expect(screen.getByRole('button', { name: 'Regenerate' })).toBeEnabled();
  });

  it('a model name is the chip; an empty day reads 0% everywhere', async () => {
    server.use(
      http.get(api('/api/vms/m1/reports/:date'), () =>
        HttpResponse.json(
          report({
            model: 'sonnet-x',
            totalSeconds: 0,
            productiveSeconds: 0,
            neutralSeconds: 0,
            unproductiveSeconds: 0,
            breakCount: 0,
          }),
        ),
      ),
    );
    render(<ReportTab vmId="m1" />);
    expect(await screen.findByText('sonnet-x')).toHaveAttribute('title', 'Written by sonnet-x');
    expect(screen.getByRole('img', { name: '0% productive, 0% neutral, 0% unproductive' })).toBeVisible();
    expect(screen.queryByText(/break/)).toBeNull();
  });

  it('a failed read clears the previous day’s report and shows the error; a failed generate keeps the report', async () => {
    server.use(
      http.get(api('/api/vms/m1/reports/:date'), ({ params }) =>
        params.date === '2026-03-01'
          ? HttpResponse.json({ message: 'Report store unavailable.' }, { status: 503 })
          : HttpResponse.json(report()),
      ),
      http.post(api('/api/vms/m1/reports/generate'), () =>
        HttpResponse.json({ message: 'Busy.' }, { status: 503 }),
      ),
    );
    render(<ReportTab vmId="m1" />);
    await screen.findByText('Ava Moss was tracked for 1h 1m.');
    await userEvent.click(screen.getByRole('button', { name: 'Regenerate' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Busy.');
    expect(screen.getByText('Ava Moss was tracked for 1h 1m.')).toBeVisible();

    fireEvent.change(dayInput(), { target: { value: '2026-03-01' } });
    expect(await screen.findByText('Report store unavailable.')).toBeVisible();
    expect(screen.queryByText('Ava Moss was tracked for 1h 1m.')).toBeNull();
    expect(screen.queryByText('No report for this day yet')).toBeNull();
  });
});
