import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { api, startServiceServer } from '../test/serviceServer';
import { StreamWindow } from './StreamWindow';

const server = startServiceServer();
const SEARCH = '?view=stream&vmId=vm-1&vmName=ENG-WS-01&employee=Jane%20Doe';

const ticket = {
  viewingSessionId: 's-1',
  token: 't',
  iceServers: [],
  audioPermitted: false,
  remoteControlPermitted: false,
  twoWayChat: false,
  microphonePermitted: false,
  appliedQuality: { profile: 'Low', maxWidth: 640, maxHeight: 360, targetFps: 10 },
};

interface Seen {
  tickets: number;
  stops: { reason: unknown; keepalive: boolean }[];
}

function service(firstTicket: 'grant' | 'refuse'): Seen {
  const seen: Seen = { tickets: 0, stops: [] };
  server.use(
    http.post(api('/api/vms/vm-1/stream-ticket'), () => {
      seen.tickets += 1;
      if (seen.tickets === 1 && firstTicket === 'refuse') {
        return HttpResponse.json({ message: 'You may not view this machine.' }, { status: 403 });
      }
      return HttpResponse.json({ ...ticket, viewingSessionId: `s-${seen.tickets}` });
    }),
    http.post(api('/api/viewing-sessions/:id/stop'), async ({ request }) => {
      seen.stops.push({ ...((await request.json()) as { reason: unknown }), keepalive: request.keepalive });
      return new HttpResponse(null, { status: 204 });
    }),
    http.get(api('/api/vms'), () => HttpResponse.json({ items: [], totalCount: 0, page: 1, pageSize: 200 })),
    // No peer connections in this environment: the hub is never reached, the set-up fails.
    http.post(api('/hubs/monitor/negotiate'), () => HttpResponse.error()),
  );
  return seen;
}

afterEach(() => vi.restoreAllMocks());

describe('stream window', () => {
  it('without a machine shows only that', () => {
    render(<StreamWindow search="?view=stream" />);
    expect(screen.getByText('No VM specified for this view.')).toBeInTheDocument();
    expect(screen.queryByRole('toolbar')).not.toBeInTheDocument();
  });

  it(
    'a refused ticket shows the service text; Retry asks again and takes the applied quality',
    { timeout: 15_000 },
    async () => {
      const seen = service('refuse');
      const view = render(<StreamWindow search={SEARCH} />);
      expect(document.title).toBe('Live — ENG-WS-01 · Orvalis');
      expect(await screen.findByRole('heading', { name: 'Not authorized' })).toBeInTheDocument();
      expect(screen.getByText('You may not view this machine.')).toBeInTheDocument();
      // Nothing is streaming: a quality change has nothing to change.
      screen.getByRole('button', { name: /^Quality: Balanced$/ }).focus();
      await userEvent.keyboard('{Enter}');
      await userEvent.click(await screen.findByRole('menuitemradio', { name: 'High' }));
      expect(screen.getByRole('alert')).toHaveTextContent('Not streaming yet.');

      await userEvent.click(screen.getByRole('button', { name: 'Retry' }));
      expect(await screen.findByText('VIEW ONLY', { exact: false })).toBeInTheDocument();
      expect(seen.tickets).toBe(2);
      expect(screen.getByRole('button', { name: 'Quality: Low 640x360 @ 10 fps' })).toBeInTheDocument();
      // A ticket that grants nothing beyond viewing offers nothing beyond viewing.
      for (const name of ['Take Control', 'Talk', 'Start voice call', 'Open chat']) {
        expect(screen.queryByRole('button', { name })).not.toBeInTheDocument();
      }
      view.unmount();
      await waitFor(() => expect(seen.stops.map((s) => s.reason)).toEqual(['Closed']));
    },
  );

  it('"Exit Stream" sends one explicit stop, kept alive; closing afterwards sends none', async () => {
    const seen = service('grant');
    const close = vi.spyOn(window, 'close').mockImplementation(() => undefined);
    const view = render(<StreamWindow search={SEARCH} />);
    expect(await screen.findByRole('heading', { name: 'Connection failed' })).toBeInTheDocument();

    vi.useFakeTimers({ shouldAdvanceTime: true });
    try {
      await userEvent.click(screen.getByRole('button', { name: 'Exit Stream' }));
      expect(close).toHaveBeenCalledTimes(1);
      await act(async () => {
        vi.advanceTimersByTime(300);
      });
      // The window stayed open (one the console did not open): it says the session is over.
      expect(screen.getByText('Session stopped. You can close this tab now.')).toBeInTheDocument();
    } finally {
      vi.useRealTimers();
    }
    window.dispatchEvent(new Event('pagehide'));
    view.unmount();
    await waitFor(() => expect(seen.stops).toHaveLength(1));
    await new Promise((r) => setTimeout(r, 50));
    expect(seen.stops).toEqual([{ reason: 'Explicit', keepalive: true }]);
  });

  it('closing the window stops the session once, with "Closed"', async () => {
    const seen = service('grant');
    const view = render(<StreamWindow search={SEARCH} />);
    expect(await screen.findByText('VIEW ONLY', { exact: false })).toBeInTheDocument();
    window.dispatchEvent(new Event('beforeunload'));
    window.dispatchEvent(new Event('pagehide'));
    view.unmount();
    await waitFor(() => expect(seen.stops).toHaveLength(1));
    await new Promise((r) => setTimeout(r, 50));
    expect(seen.stops.map((s) => s.reason)).toEqual(['Closed']);
  });
});
