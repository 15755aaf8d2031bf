import { act, render, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { FRAME_POLL_MS, useFramePolls, useSignInLoads, type FramePolls, type SignInLoads } from './polls';

const server = startServiceServer();

afterEach(() => {
  vi.useRealTimers();
});

interface Seen {
  polls?: FramePolls;
  once?: SignInLoads;
}

function Harness({ seen }: { seen: Seen }): ReactElement {
  seen.polls = useFramePolls();
  seen.once = useSignInLoads();
  return <pre>{JSON.stringify(seen)}</pre>;
}

const violation = (id: string, lockout: boolean): Record<string, unknown> => ({
  id: `v-${id}`,
  virtualMachineId: id,
  employeeName: `Person ${id}`,
  type: 'TamperAttempt',
  lockoutInEffect: lockout,
  clearedUtc: null,
});

describe('frame polls', () => {
  it('keeps only lockouts in effect, repolls every 15 seconds, and keeps the last list when a poll fails', async () => {
    let round = 0;
    const queries: string[] = [];
    server.use(
      http.get(api('/api/security-violations'), ({ request }) => {
        queries.push(new URL(request.url).search);
        round += 1;
        if (round === 1) return HttpResponse.json([violation('a', true), violation('b', false)]);
        if (round === 2) return HttpResponse.json({ message: 'busy' }, { status: 503 });
        return HttpResponse.json([violation('c', true)]);
      }),
      http.get(api('/api/monitoring-policies/maintenance'), () =>
        HttpResponse.json([{ virtualMachineId: 'm', employeeName: 'Mo' }]),
      ),
      http.get(api('/api/install-requests/pending'), () =>
        HttpResponse.json([{ virtualMachineId: 'p', employeeName: 'Pat', processName: 'zoom.exe' }]),
      ),
      http.get(api('/api/security/posture'), () =>
        HttpResponse.json({ enforcedCount: 4, totalCount: 6, controls: [] }),
      ),
      http.get(api('/api/tolvane/status'), () => HttpResponse.json({ enabled: true })),
    );
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const seen: Seen = {};
    render(<Harness seen={seen} />);

    await vi.waitFor(() =>
      expect(seen.polls?.lockedWorkstations).toEqual([{ virtualMachineId: 'a', employeeName: 'Person a' }]),
    );
    expect(queries[0]).toBe('?cleared=false');
    await vi.waitFor(() => expect(seen.once?.tolvaneEnabled).toBe(true));
    expect(seen.once?.posture).toMatchObject({ enforcedCount: 4, totalCount: 6 });
    expect(seen.polls?.maintenance).toEqual([{ virtualMachineId: 'm', employeeName: 'Mo' }]);
    expect(seen.polls?.pendingInstalls).toEqual([
      { virtualMachineId: 'p', employeeName: 'Pat', processName: 'zoom.exe' },
    ]);

    const before = seen.polls!.lockedWorkstations;
    await act(() => vi.advanceTimersByTimeAsync(FRAME_POLL_MS));
    await vi.waitFor(() => expect(round).toBe(2));
    expect(seen.polls!.lockedWorkstations).toBe(before);

    await act(() => vi.advanceTimersByTimeAsync(FRAME_POLL_MS));
    await vi.waitFor(() =>
      expect(seen.polls?.lockedWorkstations).toEqual([{ virtualMachineId: 'c', employeeName: 'Person c' }]),
    );
  });

  it('hides the posture and the filter entry when their loads fail', async () => {
    server.use(
      http.get(api('/api/security-violations'), () => HttpResponse.json([])),
      http.get(api('/api/monitoring-policies/maintenance'), () => HttpResponse.json([])),
      http.get(api('/api/install-requests/pending'), () => HttpResponse.json([])),
      http.get(api('/api/security/posture'), () => HttpResponse.json({ message: 'no' }, { status: 500 })),
      http.get(api('/api/tolvane/status'), () => HttpResponse.json({ message: 'no' }, { status: 403 })),
    );
    const seen: Seen = {};
    render(<Harness seen={seen} />);
    await waitFor(() => expect(seen.polls?.lockedWorkstations).toEqual([]));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(seen.once).toEqual({ posture: null, tolvaneEnabled: false });
  });

  it('stops polling once the frame is gone', async () => {
    let calls = 0;
    server.use(
      http.get(api('/api/security-violations'), () => {
        calls += 1;
        return HttpResponse.json([]);
      }),
      http.get(api('/api/monitoring-policies/maintenance'), () => HttpResponse.json([])),
      http.get(api('/api/install-requests/pending'), () => HttpResponse.json([])),
      http.get(api('/api/security/posture'), () => HttpResponse.json({ enforcedCount: 1, totalCount: 1 })),
      http.get(api('/api/tolvane/status'), () => HttpResponse.json({ enabled: false })),
    );
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const view = render(<Harness seen={{}} />);
    await vi.waitFor(() => expect(calls).toBe(1));
    view.unmount();
    await act(() => vi.advanceTimersByTimeAsync(FRAME_POLL_MS * 3));
    expect(calls).toBe(1);
  });
});
