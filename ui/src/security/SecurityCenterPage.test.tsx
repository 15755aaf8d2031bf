import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renderInFrame } from '../test/renderInFrame';
import { api, startServiceServer } from '../test/serviceServer';
import { SecurityCenterPage } from './SecurityCenterPage';
import type { SecurityViolation } from './types';

const server = startServiceServer();

const POSTURE = {
  enforcedCount: 1,
  totalCount: 2,
  generatedUtc: '2026-03-01T10:00:00Z',
  controls: [
    { key: 'a', label: 'Audit trail', state: 'Enforced', summary: 'Append-only.', facts: [] },
    {
      key: 'b',
      label: 'Mandatory MFA',
      state: 'Planned',
      summary: 'Not required yet.',
      facts: [
        { label: 'Required', value: 'No', ok: false },
        { label: 'Offered', value: 'Yes' },
      ],
    },
  ],
};

const LOCKED: SecurityViolation = {
  id: 'v-locked',
  virtualMachineId: 'vm1',
  type: 'TamperAttempt',
  severity: 'Critical',
  employeeName: 'Jane Smith',
  detectedUtc: '2026-03-01T09:00:00Z',
  requiresLockout: true,
  violationLockoutEnabled: true,
  lockoutInEffect: true,
  autoClearUtc: null,
  clearedUtc: null,
};
const TIMED: SecurityViolation = {
  ...LOCKED,
  id: 'v-timed',
  virtualMachineId: 'vm2',
  employeeName: null,
  windowsUser: 'j.doe',
  autoClearUtc: new Date(Date.now() + 90 * 60_000).toISOString(),
};

function setup(list: () => Response, posture: () => Response = () => HttpResponse.json(POSTURE)) {
  const reads: string[] = [];
  server.use(
    http.get(api('/api/security/posture'), posture),
    http.get(api('/api/security-violations'), ({ request }) => {
      reads.push(new URL(request.url).search);
      return list();
    }),
  );
  renderInFrame(<SecurityCenterPage />);
  return reads;
}

const rowOf = async (who: string): Promise<HTMLElement> =>
  (await screen.findByText(who)).closest('li') as HTMLElement;

afterEach(() => vi.useRealTimers());

describe('Security Center', () => {
  it('shows the posture with unverified states and fact colours, one control open at a time', async () => {
    const user = userEvent.setup();
    setup(() => HttpResponse.json([]));
    expect(
      await screen.findByText('1 control is partial, absent or unverified. Each one is named below.'),
    ).toBeVisible();
    expect(screen.getByText('UNVERIFIED')).toBeVisible();
    await user.click(screen.getByRole('button', { name: /Mandatory MFA/ }));
    expect(screen.getByText('No').className).toMatch(/factBad/);
    expect(screen.getByText('Yes').className).toMatch(/factUnknown/);
    await user.click(screen.getByRole('button', { name: /Audit trail/ }));
    expect(screen.queryByText('Not required yet.')).toBeNull();
    expect(screen.getByText('Append-only.')).toBeVisible();
  });

  it('shows no figures at all when the posture cannot be read', async () => {
    setup(
      () => HttpResponse.json([]),
      () => HttpResponse.json({ message: 'Posture offline.' }, { status: 503 }),
    );
    expect(await screen.findByText('Security posture unavailable')).toBeVisible();
    expect(screen.getByText(/^Posture offline\. Nothing is shown below/)).toBeVisible();
    expect(screen.queryByText('VERIFIED CONTROLS')).toBeNull();
  });

  it('reads outstanding violations by default and everything with "Include cleared"', async () => {
    const user = userEvent.setup();
    const reads = setup(() => HttpResponse.json([]));
    expect(
      await screen.findByText('Nothing outstanding. Every reported violation has been cleared.'),
    ).toBeVisible();
    await user.click(screen.getByRole('checkbox', { name: 'Include cleared violations' }));
    expect(await screen.findByText('No violations have ever been reported.')).toBeVisible();
    expect(reads).toEqual(['?cleared=false', '']);
  });

  it('offers Unfreeze and a timer for a lockout, only Unfreeze once a release is scheduled', async () => {
    setup(() => HttpResponse.json([LOCKED, TIMED]));
    const locked = await rowOf('Jane Smith');
    expect(within(locked).getByRole('button', { name: 'Put a timer' })).toBeVisible();
    expect(within(locked).getByRole('button', { name: 'Unfreeze' })).toBeVisible();
    const timed = await rowOf('j.doe');
    expect(within(timed).queryByRole('button', { name: 'Put a timer' })).toBeNull();
    expect(within(timed).getByText(/^AUTO-RELEASE 1h 30m \(/)).toBeVisible();
    expect(screen.getByText('2 machines are showing a lockout notice right now.')).toBeVisible();
  });

  it('keeps the unfreeze dialog open on failure and says the machine is still locked', async () => {
    const user = userEvent.setup();
    setup(() => HttpResponse.json([LOCKED]));
    server.use(
      http.post(api('/api/security-violations/v-locked/clear'), () =>
        HttpResponse.json({ message: 'Agent unreachable.' }, { status: 502 }),
      ),
    );
    await user.click(within(await rowOf('Jane Smith')).getByRole('button', { name: 'Unfreeze' }));
    const dialog = screen.getByRole('dialog', { name: 'Unfreeze this machine' });
    await user.click(within(dialog).getByRole('button', { name: 'Unfreeze' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent(
      'Agent unreachable. The machine is still locked.',
    );
  });

  it('sends the chosen minutes (one hour unless changed) and reloads', async () => {
    const user = userEvent.setup();
    const sent: unknown[] = [];
    const reads = setup(() => HttpResponse.json([LOCKED]));
    server.use(
      http.post(api('/api/security-violations/v-locked/lock-timer'), async ({ request }) => {
        sent.push(await request.json());
        return new HttpResponse(null, { status: 204 });
      }),
    );
    await user.click(within(await rowOf('Jane Smith')).getByRole('button', { name: 'Put a timer' }));
    let dialog = screen.getByRole('dialog', { name: 'Put a timer' });
    expect(within(dialog).getByRole('radio', { name: '1 hour' })).toHaveAttribute('aria-checked', 'true');
    await user.click(within(dialog).getByRole('radio', { name: '4 hours' }));
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    // Opening again starts at one hour.
    await user.click(within(await rowOf('Jane Smith')).getByRole('button', { name: 'Put a timer' }));
    dialog = screen.getByRole('dialog', { name: 'Put a timer' });
    expect(within(dialog).getByRole('radio', { name: '1 hour' })).toHaveAttribute('aria-checked', 'true');
    await user.click(within(dialog).getByRole('radio', { name: '15 min' }));
    await user.click(within(dialog).getByRole('button', { name: 'Set timer' }));
    await expect.poll(() => reads.length).toBe(2);
    expect(sent).toEqual([{ minutes: 15 }]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('reloads quietly every 15 seconds, but not while a dialog is open', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const user = userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
    const reads = setup(() => HttpResponse.json([LOCKED]));
    await rowOf('Jane Smith');
    await act(() => vi.advanceTimersByTimeAsync(15_000));
    await expect.poll(() => reads.length).toBe(2);
    await user.click(within(await rowOf('Jane Smith')).getByRole('button', { name: 'Put a timer' }));
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    expect(reads.length).toBe(2);
  });
});
