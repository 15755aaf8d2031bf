// The frame's live feeds against the real stand-in and the real SignalR client: pushes reach the frame's
// state, a dropped connection reconnects and reloads, a refused start stays down.
import { act, render, waitFor } from '@testing-library/react';
import { useState, type ReactElement } from 'react';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { useFrameFeeds, type FrameFeeds } from '../app/frameFeeds';
import type { WorkstationRow } from '../workstations/types';
import { loadWorkstationRows } from '../workstations/loadRows';
import { setAccessToken } from '../service/token';

// The service origin is a build-time setting; point it at a stand-in on a free port.
const standin = await vi.hoisted(async () => {
  const { startStandinProcess } = await import('./testing/standin');
  return startStandinProcess();
});

vi.mock('../config', () => ({ SERVICE_ORIGIN: standin.origin, DEMO_REQUEST_LINK: '' }));

// Every call the console makes, in order (the real network still answers).
const requests: string[] = [];
const realFetch = globalThis.fetch;

beforeAll(() => {
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    requests.push(new URL(url).pathname);
    return realFetch(input, init);
  });
});
afterEach(() => {
  requests.length = 0;
  setAccessToken(null);
});
afterAll(async () => {
  vi.unstubAllGlobals();
  await standin.stop();
});

async function control(path: string, body: unknown = {}): Promise<unknown> {
  const res = await realFetch(`${standin.origin}/__sim${path}`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify(body),
  });
  if (!res.ok) throw new Error(`${path}: ${res.status} ${await res.text()}`);
  return res.status === 204 ? null : res.json();
}

interface Seen {
  feeds: FrameFeeds;
  rows: readonly WorkstationRow[];
  statuses: string[];
}

interface HarnessProps {
  initialRows: WorkstationRow[];
  seen: Seen;
  onReload: () => void;
  reconnectCounter?: number;
}

function Harness({ initialRows, seen, onReload, reconnectCounter = 0 }: HarnessProps): ReactElement {
  const [rows, setRows] = useState<readonly WorkstationRow[]>(initialRows);
  const feeds = useFrameFeeds({
    reconnectCounter,
    updateRows: (update) => setRows(update),
    reloadWorkstations: async () => onReload(),
  });
  seen.feeds = feeds;
  seen.rows = rows;
  if (seen.statuses.at(-1) !== feeds.liveStatus) seen.statuses.push(feeds.liveStatus);
  return <p>{feeds.liveStatus}</p>;
}

/** Loads the rows as the frame would, then mounts the feeds holding `hubToken`. */
async function mount(
  hubToken = standin.token,
): Promise<{ seen: Seen; onReload: ReturnType<typeof vi.fn>; reconnect: (counter: number) => void }> {
  setAccessToken(standin.token);
  const rows = await loadWorkstationRows();
  setAccessToken(hubToken);
  const seen = { statuses: [] } as unknown as Seen;
  const onReload = vi.fn();
  const view = render(<Harness initialRows={rows} seen={seen} onReload={onReload} />);
  const reconnect = (counter: number): void =>
    view.rerender(<Harness initialRows={rows} seen={seen} onReload={onReload} reconnectCounter={counter} />);
  return { seen, onReload, reconnect };
}

describe('monitor hub with the stand-in', { timeout: 20_000 }, () => {
  it('applies status changes and breaks as they are pushed', async () => {
    const { seen } = await mount();
    await waitFor(() => expect(seen.feeds.liveStatus).toBe('live'), { timeout: 5000 });
    expect(seen.statuses).toEqual(['connecting', 'live']);

    const target = seen.rows.find((row) => row.status === 'connected')!;
    await act(() => control(`/vms/${target.id}/status`, { status: 'Error' }));
    await waitFor(() => expect(seen.rows.find((r) => r.id === target.id)!.status).toBe('error'));

    await act(() => control('/breaks', { vmId: target.id, kind: 'Started', plannedDurationSeconds: 900 }));
    await waitFor(() => expect(seen.feeds.breakState[target.id]?.onBreak).toBe(true));
    expect(seen.feeds.breakToasts.at(-1)).toMatchObject({
      kind: 'Started',
      title: 'Break started',
      body: `${target.employee} started a 15 min break`,
    });
    // The event triggers a summary reload that settles the totals.
    await waitFor(() =>
      expect(requests.filter((p) => p === '/api/breaks/summary').length).toBeGreaterThanOrEqual(2),
    );
  });

  it('shows "reconnecting" then "live" after a drop, and reloads the list and the breaks', async () => {
    const { seen, onReload } = await mount();
    await waitFor(() => expect(seen.feeds.liveStatus).toBe('live'), { timeout: 5000 });
    const summariesBefore = requests.filter((p) => p === '/api/breaks/summary').length;

    await act(() => control('/hub/drop'));
    await waitFor(() => expect(onReload).toHaveBeenCalledTimes(1), { timeout: 8000 });
    expect(seen.statuses).toEqual(['connecting', 'live', 'reconnecting', 'live']);
    await waitFor(() =>
      expect(requests.filter((p) => p === '/api/breaks/summary').length).toBeGreaterThan(summariesBefore),
    );
  });

  it('goes "down" on a refused start and does not try again by itself', async () => {
    const { seen } = await mount('not-a-token');
    await waitFor(() => expect(seen.feeds.liveStatus).toBe('down'), { timeout: 5000 });
    const negotiations = requests.filter((p) => p === '/hubs/monitor/negotiate').length;
    expect(negotiations).toBe(1);
    await new Promise((resolve) => setTimeout(resolve, 2500));
    expect(requests.filter((p) => p === '/hubs/monitor/negotiate').length).toBe(negotiations);
    expect(seen.statuses).toEqual(['connecting', 'down']);
  });

  it("lets a replaced connection close without touching its successor's status", async () => {
    const { seen, reconnect } = await mount();
    await waitFor(() => expect(seen.feeds.liveStatus).toBe('live'), { timeout: 5000 });
    act(() => reconnect(1));
    await waitFor(() => expect(seen.statuses).toEqual(['connecting', 'live', 'connecting', 'live']), {
      timeout: 5000,
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(seen.feeds.liveStatus).toBe('live');
  });
});
