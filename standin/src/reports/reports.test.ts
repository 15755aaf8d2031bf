// End-of-day reports: the template's figures and narrative, reading with 404 for a day without one,
// and generating (again) for a day.
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import type { SampleRow } from '../activity/store.ts';
import { useTestServer, type Answer } from '../testing/server.ts';
import { allVms } from '../workstations/store.ts';
import { composeReport, hoursAndMinutes } from './compose.ts';

const fx = useTestServer({}, ['super']);
const { server, tokens } = fx;

const send = (method: string, path: string, body?: unknown): Promise<Answer> =>
  fx.send(method, path, tokens.super, body);

const daysAgo = (n: number): string => new Date(Date.now() - n * 86_400_000).toISOString().slice(0, 10);

const sample = (over: Partial<SampleRow>): SampleRow => ({
  id: 's',
  vm_id: 'vm',
  captured_utc: '2026-03-02T10:00:00Z',
  application_name: 'devenv',
  url: null,
  window_title: null,
  task_label: null,
  duration_seconds: 600,
  screenshot_ref: null,
  ...over,
});

describe('the template report', () => {
  it.each([
    [3600, '1h'],
    [3660, '1h 1m'],
    [59, '0m'],
    [-5, '0m'],
  ])('%s seconds read %s', (seconds, text) => expect(hoursAndMinutes(seconds)).toBe(text));

  it('adds up the day and tells it in a fixed narrative', () => {
    const report = composeReport({
      vmId: 'vm',
      vmName: 'ENG-WS-01',
      employeeName: 'Ava Moss',
      date: '2026-03-02',
      samples: [
        sample({ duration_seconds: 3000, task_label: 'Order export fix' }),
        sample({ application_name: 'chrome', url: 'https://www.youtube.com/x', duration_seconds: 600 }),
        sample({ application_name: 'notepad', duration_seconds: 600 }),
      ],
      categorise: (s) =>
        s.application_name === 'devenv' ? 'Productive' : s.url ? 'Unproductive' : 'Unknown',
      breaks: [600, 300],
      violationTypes: ['TamperAttempt'],
      generatedUtc: '2026-03-02T18:00:00Z',
    });
    expect(report).toMatchObject({
      model: 'template',
      totalSeconds: 4200,
      productiveSeconds: 3000,
      neutralSeconds: 0,
      unproductiveSeconds: 600,
      breakCount: 2,
      breakSeconds: 900,
      topApps: [
        { name: 'devenv', seconds: 3000 },
        { name: 'chrome', seconds: 600 },
        { name: 'notepad', seconds: 600 },
      ],
      topSites: [{ host: 'youtube.com', seconds: 600 }],
      taskHighlights: ['Order export fix'],
    });
    expect(report.narrative).toBe(
      'Ava Moss was tracked for 1h 10m on ENG-WS-01 on 2026-03-02. 71% of that time was productive, 0% neutral ' +
        'and 14% unproductive; 14% matched no categorisation rule. Most time went to devenv (50m), chrome (10m) ' +
        'and notepad (10m). Tasks observed: Order export fix. 2 breaks were taken, 15m in all. 1 security ' +
        'violation was reported (TamperAttempt).',
    );
  });
});

describe('report calls', () => {
  const vm = (): string => allVms(server.ctx.db)[0]!.id;

  it('reads a seeded day, and answers 404 for a day without a report', async () => {
    const seeded = await send('GET', `/api/vms/${vm()}/reports/${daysAgo(2)}`);
    expect(seeded.status).toBe(200);
    expect(seeded.body).toMatchObject({ model: 'template', date: daysAgo(2) });
    expect(seeded.body.totalSeconds).toBeGreaterThan(0);
    expect((await send('GET', `/api/vms/${vm()}/reports/${daysAgo(1)}`)).status).toBe(404);
  });

  it('generates a day from its samples, the same narrative each time, and audits it', async () => {
    const date = daysAgo(1);
    const first = await send('POST', `/api/vms/${vm()}/reports/generate`, { date });
    expect(first.status).toBe(200);
    const seconds = server.ctx.db
      .prepare(
        'SELECT sum(duration_seconds) AS s FROM activity_samples WHERE vm_id = ? AND substr(captured_utc, 1, 10) = ?',
      )
      .get(vm(), date) as { s: number };
    expect(first.body.totalSeconds).toBe(Math.round(seconds.s));
    expect((await send('GET', `/api/vms/${vm()}/reports/${date}`)).body).toEqual(first.body);

    const again = await send('POST', `/api/vms/${vm()}/reports/generate`, { date });
    expect(again.body.narrative).toBe(first.body.narrative);
    expect(
      latestAudit(server.ctx.db, 3).find((e) => e.eventType === 'DailyReportGenerated')?.metadata,
    ).toEqual({
      date,
      model: 'template',
    });
  });

  it.each([
    ['GET', 'reports/2026-02-30', undefined, 400],
    ['GET', 'reports/yesterday', undefined, 400],
    ['POST', 'reports/generate', { date: '12/01/2026' }, 400],
    ['POST', 'reports/generate', { date: daysAgo(-3) }, 400],
  ])('%s %s %j answers %s', async (method, path, body, status) => {
    expect((await send(method, `/api/vms/${vm()}/${path}`, body)).status).toBe(status);
  });

  it('refuses an unknown machine', async () => {
    expect((await send('POST', '/api/vms/nope/reports/generate', { date: daysAgo(1) })).status).toBe(404);
  });
});
