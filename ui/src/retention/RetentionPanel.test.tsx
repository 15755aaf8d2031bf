import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { RetentionPanel } from './RetentionPanel';
import type { RetentionOverview, RetentionPolicy } from './types';

const server = startServiceServer();

const policy = (over: Partial<RetentionPolicy> = {}): RetentionPolicy => ({
  enabled: true,
  hours: 720,
  isDefault: false,
  updatedUtc: '2026-03-01T10:00:00Z',
  ...over,
});

const overview = (over: Partial<RetentionOverview> = {}): RetentionOverview => ({
  recordings: policy(),
  screenshots: policy({ hours: 30, isDefault: true, updatedUtc: null }),
  recordingStorage: { count: 1234, bytes: 5 * 1024 ** 3 },
  screenshotStorage: { count: 20, bytes: 2048 },
  lastRecordingsRun: { utc: '2026-03-01T11:00:00Z', removed: 3, bytes: 0 },
  lastScreenshotsRun: null,
  sweepIntervalMinutes: 60,
  pendingStorageDeletions: 0,
  pendingStorageBytes: 0,
  failingStorageDeletions: 0,
  ...over,
});

function serve(first: RetentionOverview, puts: ((body: Record<string, unknown>) => Response)[] = []) {
  const sent: Record<string, unknown>[] = [];
  let current = first;
  server.use(
    http.get(api('/api/data-retention'), () => HttpResponse.json(current)),
    http.put(api('/api/data-retention/recordings'), async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      sent.push(body);
      const answer = puts[sent.length - 1]?.(body);
      if (answer) return answer;
      current = {
        ...current,
        recordings: policy({
          enabled: body.enabled as boolean,
          hours: body.hours as number,
          updatedUtc: '2026-03-02T10:00:00Z',
        }),
      };
      return HttpResponse.json(current.recordings);
    }),
  );
  return sent;
}

const editor = (name: string) => screen.getByRole('heading', { name }).closest('section')!;

describe('retention panel', () => {
  it('asks to confirm a shortening that deletes at once, and saves with the confirmation', async () => {
    const impact = (eligibleCount: number) =>
      HttpResponse.json(
        {
          message: 'Confirm.',
          impact: { eligibleCount, eligibleBytes: 3 * 1024 ** 2, bytesEstimated: true },
        },
        { status: 409 },
      );
    // The service counts again when the confirmation arrives: more became eligible meanwhile.
    const sent = serve(overview(), [() => impact(1500), () => impact(1700)]);
    render(<RetentionPanel canManage />);
    const recordings = within(
      await screen.findByRole('heading', { name: 'Recordings' }).then(() => editor('Recordings')),
    );
    expect(recordings.getByText(/1,234 stored · 5\.0 GB/)).toBeInTheDocument();
    expect(recordings.getByText(/Last cleanup .*: 3 removed\. /)).toBeInTheDocument();
    const save = recordings.getByRole('button', { name: 'Save policy' });
    expect(save).toBeDisabled();

    const period = recordings.getByRole('combobox', { name: 'Recordings retention period' });
    await userEvent.selectOptions(period, '48');
    await userEvent.click(save);
    expect(await recordings.findByText(/are already older than 48 hours/)).toHaveTextContent(
      '1,500 recordings (about 3.0 MB) are already older than 48 hours. They will be permanently deleted by the next cleanup, within 60 minutes of saving.',
    );
    expect(recordings.queryByRole('button', { name: 'Save policy' })).not.toBeInTheDocument();
    // What the box warns about cannot change under it.
    expect(period).toBeDisabled();
    expect(recordings.getByRole('switch', { name: 'Auto delete recordings' })).toBeDisabled();

    await userEvent.click(recordings.getByRole('button', { name: 'Save and delete 1,500' }));
    await userEvent.click(await recordings.findByRole('button', { name: 'Save and delete 1,700' }));
    expect(await screen.findByText(/^Saved\. Recordings older than 48 hours/)).toBeInTheDocument();
    expect(sent).toEqual([
      { enabled: true, hours: 48, confirmImmediateDeletion: false },
      { enabled: true, hours: 48, confirmImmediateDeletion: true, expectedCount: 1500 },
      { enabled: true, hours: 48, confirmImmediateDeletion: true, expectedCount: 1700 },
    ]);
    expect(
      within(editor('Recordings')).getByRole('combobox', { name: 'Recordings retention period' }),
    ).toBeEnabled();
  });

  it('"Keep current policy" closes the box and saves nothing; a failed save keeps the edits', async () => {
    const sent = serve(overview(), [
      () =>
        HttpResponse.json(
          { impact: { eligibleCount: 2, eligibleBytes: 10, bytesEstimated: false } },
          { status: 409 },
        ),
      () => HttpResponse.json({ message: 'Storage is busy.' }, { status: 500 }),
    ]);
    render(<RetentionPanel canManage />);
    await screen.findByRole('heading', { name: 'Recordings' });
    const recordings = within(editor('Recordings'));
    await userEvent.selectOptions(
      recordings.getByRole('combobox', { name: 'Recordings retention period' }),
      '24',
    );
    await userEvent.click(recordings.getByRole('button', { name: 'Save policy' }));
    await userEvent.click(await recordings.findByRole('button', { name: 'Keep current policy' }));
    expect(recordings.queryByText(/already older/)).not.toBeInTheDocument();
    await userEvent.click(recordings.getByRole('button', { name: 'Save policy' }));
    expect(await recordings.findByRole('alert')).toHaveTextContent('Storage is busy.');
    expect(recordings.getByRole('combobox', { name: 'Recordings retention period' })).toHaveValue('24');
    expect(sent).toHaveLength(2);
  });

  it('opens a non-preset period as custom, and refuses 0 and more than 3,650 days', async () => {
    serve(overview({ recordings: policy({ hours: 72 }) }));
    render(<RetentionPanel canManage kind="recordings" />);
    await screen.findByRole('heading', { name: 'Recordings' });
    expect(screen.queryByRole('heading', { name: 'Screenshots' })).not.toBeInTheDocument();
    expect(screen.getByRole('spinbutton', { name: 'Custom period' })).toHaveValue(3);
    expect(screen.getByRole('combobox', { name: 'Custom unit' })).toHaveValue('days');
    const amount = screen.getByRole('spinbutton', { name: 'Custom period' });
    const save = screen.getByRole('button', { name: 'Save policy' });
    for (const [typed, enabled] of [
      ['0', false],
      ['3651', false],
      ['4', true],
    ] as const) {
      await userEvent.clear(amount);
      await userEvent.type(amount, typed);
      expect(save.hasAttribute('disabled'), typed).toBe(!enabled);
    }
  });

  it('shows the default policy as savable, and is view-only without the permission', async () => {
    serve(overview({ pendingStorageDeletions: 4, pendingStorageBytes: 4096, failingStorageDeletions: 1 }));
    const { unmount } = render(<RetentionPanel canManage />);
    await screen.findByRole('heading', { name: 'Screenshots' });
    const shots = within(editor('Screenshots'));
    expect(shots.getByText(/^Using the default policy\. No cleanup has run yet\./)).toBeInTheDocument();
    expect(shots.getByRole('spinbutton', { name: 'Custom period' })).toHaveValue(30);
    expect(shots.getByRole('button', { name: 'Save policy' })).toBeEnabled();
    expect(
      screen.getByText(/4 stored file\(s\) \(4\.0 KB\) are queued for removal; 1 failed/),
    ).toBeInTheDocument();
    unmount();

    render(<RetentionPanel canManage={false} />);
    expect(await screen.findByText(/You can view these policies\./)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Save policy' })).not.toBeInTheDocument();
    expect(screen.getByRole('switch', { name: 'Auto delete recordings' })).toBeDisabled();
  });

  it('shows the load error in place of the editors', async () => {
    server.use(
      http.get(api('/api/data-retention'), () => HttpResponse.json({ message: 'Nope.' }, { status: 500 })),
    );
    render(<RetentionPanel canManage />);
    expect(await screen.findByText('Nope.')).toBeInTheDocument();
  });
});
