// @vitest-environment jsdom
// Contract: the console's live feeds against the run's stand-in and the real SignalR client. Pushes
// reach the feeds' state, a dropped connection reconnects and reloads, a refused start stays down.
import { act, configure, renderHook, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, inject, it, vi } from 'vitest';
import { useFrameFeeds, type FrameFeeds } from '../../../ui/src/app/frameFeeds.ts';
import { setAccessToken } from '../../../ui/src/service/token.ts';
import { loadWorkstationRows } from '../../../ui/src/workstations/loadRows.ts';
import type { WorkstationRow } from '../../../ui/src/workstations/types.ts';

// The stand-in runs beside another lane on two cores: a pushed change gets room to arrive.
configure({ asyncUtilTimeout: 15_000 });

// The run's settings come from the configuration: this file runs in jsdom, where the e2e helpers'
// file-path handling does not.
vi.mock('../../../ui/src/config.ts', async () => {
  const { inject: provided } = await import('vitest');
  return { SERVICE_ORIGIN: provided('serviceOrigin'), DEMO_REQUEST_LINK: '' };
});
const SERVICE_ORIGIN = inject('serviceOrigin');

// Every call the console makes, in order (the real network still answers).
const requests: string[] = [];
const realFetch = globalThis.fetch;
let adminToken = '';

interface DemoAccount {
  email: string;
  role?: string;
  status: string;
  password: string;
  totpSecret?: string;
}

/** Signs the demo Super Administrator in; a reset of the estate ends every session, so each test signs in anew. */
async function signIn(): Promise<string> {
  const accounts = (await (await realFetch(`${SERVICE_ORIGIN}/__sim/accounts`)).json()) as DemoAccount[];
  const admin = accounts.find(
    (a) => a.role === 'SuperAdministrator' && a.status === 'Active' && !a.totpSecret,
  );
  if (!admin) throw new Error('the demo estate has no Super Administrator without an authenticator');
  const res = await realFetch(`${SERVICE_ORIGIN}/api/auth/login`, {
    method: 'POST',
    headers: { 'content-type': 'application/json' },
    body: JSON.stringify({ email: admin.email, password: admin.password, totpCode: null }),
  });
  if (!res.ok) throw new Error(`sign-in: ${res.status} ${await res.text()}`);
  return ((await res.json()) as { accessToken: string }).accessToken;
}

beforeAll(() => {
  vi.stubGlobal('fetch', (input: RequestInfo | URL, init?: RequestInit) => {
    const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
    requests.push(new URL(url).pathname);
    return realFetch(input, init);
  });
});
beforeEach(async () => {
  await control('/reset');
  adminToken = await signIn();
});
afterEach(() => {
  requests.length = 0;
  setAccessToken(null);
});
afterAll(() => {
  vi.unstubAllGlobals();
});

async function control(path: string, body: unknown = {}): Promise<unknown> {
  const res = await realFetch(`${SERVICE_ORIGIN}/__sim${path}`, {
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
}

/** Loads the rows as the console would, then runs the feeds holding `hubToken`. */
async function mount(hubToken?: string) {
  setAccessToken(adminToken);
  const initialRows = await loadWorkstationRows();
  setAccessToken(hubToken ?? adminToken);
  const statuses: string[] = [];
  const onReload = vi.fn();
  const hook = renderHook(
    ({ reconnectCounter }: { reconnectCounter: number }): Seen => {
      const [rows, setRows] = useState<readonly WorkstationRow[]>(initialRows);
      const feeds = useFrameFeeds({
        reconnectCounter,
        updateRows: (update) => setRows(update),
        reloadWorkstations: async () => onReload(),
      });
      if (statuses.at(-1) !== feeds.liveStatus) statuses.push(feeds.liveStatus);
      return { feeds, rows };
    },
    { initialProps: { reconnectCounter: 0 } },
  );
  const seen = (): Seen => hook.result.current;
  const reconnect = (counter: number): void => hook.rerender({ reconnectCounter: counter });
  return { seen, statuses, onReload, reconnect, unmount: hook.unmount };
}

const summaryReads = (): number => requests.filter((p) => p === '/api/breaks/summary').length;

describe('monitor hub with the stand-in', { timeout: 60_000 }, () => {
  it('applies status changes and breaks as they are pushed', async () => {
    const { seen, statuses, unmount } = await mount();
    await waitFor(() => expect(seen().feeds.liveStatus).toBe('live'), { timeout: 15_000 });
    expect(statuses).toEqual(['connecting', 'live']);

    const target = seen().rows.find((row) => row.status === 'connected')!;
    await act(() => control(`/vms/${target.id}/status`, { status: 'Error' }));
    await waitFor(() => expect(seen().rows.find((r) => r.id === target.id)!.status).toBe('error'));

    await act(() => control('/breaks', { vmId: target.id, kind: 'Started', plannedDurationSeconds: 900 }));
    await waitFor(() => expect(seen().feeds.breakState[target.id]?.onBreak).toBe(true));
    expect(seen().feeds.breakToasts.at(-1)).toMatchObject({
      kind: 'Started',
      title: 'Break started',
      body: `${target.employee} started a 15 min break`,
    });
    // The event triggers a summary reload that settles the totals.
    await waitFor(() => expect(summaryReads()).toBeGreaterThanOrEqual(2));
    unmount();
  });

  it('shows "reconnecting" then "live" after a drop, and reloads the list and the breaks', async () => {
    const { seen, statuses, onReload, unmount } = await mount();
    await waitFor(() => expect(seen().feeds.liveStatus).toBe('live'), { timeout: 15_000 });
    const summariesBefore = summaryReads();

    await act(() => control('/hub/drop'));
    await waitFor(() => expect(onReload).toHaveBeenCalledTimes(1), { timeout: 15_000 });
    expect(statuses).toEqual(['connecting', 'live', 'reconnecting', 'live']);
    await waitFor(() => expect(summaryReads()).toBeGreaterThan(summariesBefore));
    unmount();
  });

  it('goes "down" on a refused start and does not try again by itself', async () => {
    const { seen, statuses, unmount } = await mount('not-a-token');
    await waitFor(() => expect(seen().feeds.liveStatus).toBe('down'), { timeout: 15_000 });
    const negotiations = requests.filter((p) => p === '/hubs/monitor/negotiate').length;
    expect(negotiations).toBe(1);
    await new Promise((resolve) => setTimeout(resolve, 2500));
    expect(requests.filter((p) => p === '/hubs/monitor/negotiate').length).toBe(negotiations);
    expect(statuses).toEqual(['connecting', 'down']);
    unmount();
  });

  it("lets a replaced connection close without touching its successor's status", async () => {
    const { seen, statuses, reconnect, unmount } = await mount();
    await waitFor(() => expect(seen().feeds.liveStatus).toBe('live'), { timeout: 15_000 });
    act(() => reconnect(1));
    await waitFor(() => expect(statuses).toEqual(['connecting', 'live', 'connecting', 'live']), {
      timeout: 15_000,
    });
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(seen().feeds.liveStatus).toBe('live');
    unmount();
  });
});
