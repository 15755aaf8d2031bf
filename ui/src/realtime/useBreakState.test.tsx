import { act, render, screen, waitFor } from '@testing-library/react';
import { http, HttpResponse } from 'msw';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { BreakToasts } from './BreakToasts';
import type { BreakChangedEvent, BreakSummary } from './types';
import { useBreakState, type BreakStateFeed } from './useBreakState';

const server = startServiceServer();

afterEach(() => {
  vi.useRealTimers();
});

const summary = (id: string, over: Partial<BreakSummary> = {}): BreakSummary => ({
  virtualMachineId: id,
  totalBreakSeconds: 600,
  breakCount: 1,
  onBreak: false,
  activeBreakStartedUtc: null,
  activeBreakPlannedSeconds: 0,
  activeBreakIsOverstay: false,
  ...over,
});

const started = (who: string, vm = 'vm-1'): BreakChangedEvent => ({
  kind: 'Started',
  virtualMachineId: vm,
  who,
  startedUtc: '2026-03-02T10:00:00Z',
  plannedDurationSeconds: 900,
  elapsedSeconds: 0,
});

function Harness({ feed }: { feed: { current: BreakStateFeed | null } }): ReactElement {
  const state = useBreakState();
  feed.current = state;
  // The map is drawn so that waiting on it is woken by DOM changes (the interval timer is fake).
  return (
    <>
      <pre>{JSON.stringify(state.breakState)}</pre>
      <BreakToasts toasts={state.breakToasts} onDismiss={state.dismissBreakToast} />
    </>
  );
}

function serveSummaries(answers: (() => Response)[]): { calls: () => number; queries: URLSearchParams[] } {
  const queries: URLSearchParams[] = [];
  server.use(
    http.get(api('/api/breaks/summary'), ({ request }) => {
      queries.push(new URL(request.url).searchParams);
      const answer = answers[Math.min(queries.length - 1, answers.length - 1)]!;
      return answer();
    }),
  );
  return { calls: () => queries.length, queries };
}

describe('useBreakState', () => {
  it('keeps the four newest toasts, dismisses by button, and drops each after 9 seconds', async () => {
    serveSummaries([() => HttpResponse.json([])]);
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    const feed = { current: null as BreakStateFeed | null };
    render(<Harness feed={feed} />);

    act(() => {
      for (const who of ['A', 'B', 'C', 'D', 'E']) feed.current!.notifyBreak(started(who));
    });
    const bodies = (): string[] => feed.current!.breakToasts.map((t) => t.body);
    expect(bodies()).toEqual(['B', 'C', 'D', 'E'].map((who) => `${who} started a 15 min break`));

    act(() => screen.getAllByRole('button', { name: 'Dismiss notification' })[0]!.click());
    expect(bodies()).toEqual(['C', 'D', 'E'].map((who) => `${who} started a 15 min break`));

    act(() => vi.advanceTimersByTime(8_999));
    expect(bodies()).toHaveLength(3);
    act(() => vi.advanceTimersByTime(1));
    expect(bodies()).toEqual([]);
  });

  it('loads today at once and every minute, applies events, and keeps the map when a load fails', async () => {
    const loads = serveSummaries([
      () => HttpResponse.json([summary('vm-1'), summary('vm-2', { onBreak: true })]),
      () => HttpResponse.json([summary('vm-1', { onBreak: true, breakCount: 2 }), summary('vm-2')]),
      () => HttpResponse.json({ message: 'down' }, { status: 503 }),
    ]);
    const feed = { current: null as BreakStateFeed | null };
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    render(<Harness feed={feed} />);
    await waitFor(() => expect(feed.current!.breakState['vm-2']?.onBreak).toBe(true));

    const from = new Date(loads.queries[0]!.get('fromUtc')!);
    const to = new Date(loads.queries[0]!.get('toUtc')!);
    expect([from.getHours(), from.getMinutes(), from.getSeconds()]).toEqual([0, 0, 0]);
    expect(from.toDateString()).toBe(to.toDateString());

    // An event changes its workstation at once and triggers a reload that settles the totals.
    act(() => feed.current!.notifyBreak({ ...started('Ann'), kind: 'Ended', virtualMachineId: 'vm-2' }));
    expect(feed.current!.breakState['vm-2']?.onBreak).toBe(false);
    expect(feed.current!.breakToasts).toEqual([]);
    await waitFor(() => expect(feed.current!.breakState['vm-1']?.breakCount).toBe(2));

    // The next minute's load fails: nothing changes and nothing is reported.
    const before = feed.current!.breakState;
    act(() => vi.advanceTimersByTime(60_000));
    // Timeouts are real here: give the failed answer time to arrive and be ignored.
    await act(() => new Promise((resolve) => setTimeout(resolve, 100)));
    expect(loads.calls()).toBe(3);
    expect(feed.current!.breakState).toBe(before);
  });
});
