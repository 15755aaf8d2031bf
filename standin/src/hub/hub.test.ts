import { afterAll, describe, expect, it, vi } from 'vitest';
import { HubConnectionBuilder, HubConnectionState, LogLevel, type HubConnection } from '@microsoft/signalr';
import WebSocket from 'ws';
import { ADMIN, postJson, signIn, useTestServer, type Json, json } from '../testing/server.ts';
import { vmIdByIndex } from '../workstations/seed.ts';

const { server, tokens } = useTestServer({}, ['super']);
const open: HubConnection[] = [];
// Hooks after all run last first: the connections end before the server does.
afterAll(() => Promise.all(open.map((c) => c.stop())));

function connect(accessToken: () => string | Promise<string>, delays = [0, 200, 500]): HubConnection {
  const c = new HubConnectionBuilder()
    .withUrl(`${server.url}/hubs/monitor`, { accessTokenFactory: accessToken })
    .withAutomaticReconnect(delays)
    .configureLogging(LogLevel.None)
    .build();
  open.push(c);
  return c;
}

function next<T = Json>(c: HubConnection, event: string, match: (p: T) => boolean = () => true): Promise<T> {
  return new Promise((resolve) => {
    const handler = (payload: T): void => {
      if (!match(payload)) return;
      c.off(event, handler);
      resolve(payload);
    };
    c.on(event, handler);
  });
}

describe('monitor hub', () => {
  it('pushes VmStatusChanged after a status change', async () => {
    const c = connect(() => tokens.super);
    await c.start();
    const vmId = vmIdByIndex(server.ctx, 0);
    const event = next(c, 'VmStatusChanged', (p) => p.id === vmId);
    expect(
      (await postJson(`${server.url}/__sim/vms/${vmId}/status`, { status: 'Reconnecting' })).status,
    ).toBe(200);
    expect(await event).toEqual({ id: vmId, status: 'Reconnecting', lastSeenUtc: expect.any(String) });
  });

  it('pushes BreakChanged with the employee and the planned length', async () => {
    const c = connect(() => tokens.super);
    await c.start();
    const vmId = vmIdByIndex(server.ctx, 2);
    const event = next(c, 'BreakChanged', (p) => p.virtualMachineId === vmId);
    await postJson(`${server.url}/__sim/breaks`, { vmId, kind: 'Started', plannedDurationSeconds: 300 });
    expect(await event).toMatchObject({
      kind: 'Started',
      virtualMachineId: vmId,
      who: 'Sofia Marin',
      plannedDurationSeconds: 300,
    });
  });

  it('reconnects by itself after the sockets are dropped, with a fresh negotiation', async () => {
    const c = connect(() => tokens.super);
    await c.start();
    const reconnected = new Promise<void>((resolve) => c.onreconnected(() => resolve()));
    const dropped = await json(postJson(`${server.url}/__sim/hub/drop`));
    expect(dropped.dropped).toBeGreaterThan(0);
    await reconnected;
    expect(c.state).toBe(HubConnectionState.Connected);
    const vmId = vmIdByIndex(server.ctx, 5);
    const event = next(c, 'VmStatusChanged', (p) => p.id === vmId);
    await postJson(`${server.url}/__sim/vms/${vmId}/status`, { status: 'Online' });
    expect((await event).status).toBe('Online');
  });

  it('refuses a connection without a valid token', async () => {
    await expect(connect(() => '').start()).rejects.toThrow(/401/);
    await expect(connect(() => 'not.a.token').start()).rejects.toThrow(/401/);
  });

  it('sends machine events only to administrators who may see the machine', async () => {
    const nina = connect(async () => (await signIn(server, ADMIN.admin)).accessToken);
    await nina.start();
    const seen: string[] = [];
    nina.on('VmStatusChanged', (p: Json) => seen.push(p.id));
    const finance = vmIdByIndex(server.ctx, 10);
    const engineering = vmIdByIndex(server.ctx, 1);
    const visible = next(nina, 'VmStatusChanged', (p) => p.id === engineering);
    await postJson(`${server.url}/__sim/vms/${finance}/status`, { status: 'Offline' });
    await postJson(`${server.url}/__sim/vms/${engineering}/status`, { status: 'Offline' });
    await visible;
    expect(seen).toEqual([engineering]);
  });

  it('answers the handshake, refuses an unknown protocol and completes unknown methods with an error', async () => {
    const neg = await fetch(`${server.url}/hubs/monitor/negotiate?negotiateVersion=1`, {
      method: 'POST',
      headers: { authorization: `Bearer ${tokens.super}` },
    });
    const { connectionToken } = await json(neg);
    const ws = new WebSocket(
      `${server.url.replace('http', 'ws')}/hubs/monitor?id=${connectionToken}&access_token=${tokens.super}`,
    );
    const frames: string[] = [];
    const got = (n: number): Promise<void> =>
      new Promise((resolve) => {
        const check = (): void => void (frames.length >= n && resolve());
        ws.on('message', (d) => {
          frames.push(...d.toString().split('\u001e').filter(Boolean));
          check();
        });
        check();
      });
    await new Promise((r) => ws.once('open', r));
    ws.send('{"protocol":"json","version":1}\u001e');
    await got(1);
    expect(frames[0]).toBe('{}');
    ws.send('{"type":1,"invocationId":"7","target":"NoSuchMethod","arguments":[]}\u001e');
    await got(2);
    expect(JSON.parse(frames[1]!)).toEqual({
      type: 3,
      invocationId: '7',
      error: "Unknown hub method 'NoSuchMethod'",
    });
    ws.close();

    // A browser page of another origin may not open the socket, even with a valid token.
    const neg2 = await json(
      fetch(`${server.url}/hubs/monitor/negotiate?negotiateVersion=1`, {
        method: 'POST',
        headers: { authorization: `Bearer ${tokens.super}` },
      }),
    );
    const foreign = new WebSocket(
      `${server.url.replace('http', 'ws')}/hubs/monitor?id=${neg2.connectionToken}&access_token=${tokens.super}`,
      {
        origin: 'https://evil.example',
      },
    );
    expect(
      await new Promise<number>((resolve) =>
        foreign.once('unexpected-response', (_req, res) => resolve(res.statusCode!)),
      ),
    ).toBe(403);

    // The connection token is spent: it cannot be used twice.
    const again = new WebSocket(
      `${server.url.replace('http', 'ws')}/hubs/monitor?id=${connectionToken}&access_token=${tokens.super}`,
    );
    const status = await new Promise<number>((resolve) =>
      again.once('unexpected-response', (_req, res) => resolve(res.statusCode!)),
    );
    expect(status).toBe(404);
  });
});

describe('hub message limits', () => {
  /** A handshaken raw socket of a signed-in administrator, and what the server sends and how it closes. */
  async function rawHub(): Promise<{ ws: WebSocket; frames: string[]; closed: Promise<number> }> {
    const { connectionToken } = await json(
      fetch(`${server.url}/hubs/monitor/negotiate?negotiateVersion=1`, {
        method: 'POST',
        headers: { authorization: `Bearer ${tokens.super}` },
      }),
    );
    const ws = new WebSocket(
      `${server.url.replace('http', 'ws')}/hubs/monitor?id=${connectionToken}&access_token=${tokens.super}`,
    );
    const frames: string[] = [];
    ws.on('message', (d) => frames.push(...d.toString().split('\u001e').filter(Boolean)));
    const closed = new Promise<number>((resolve) => ws.once('close', (code) => resolve(code)));
    await new Promise((r) => ws.once('open', r));
    ws.send('{"protocol":"json","version":1}\u001e');
    await new Promise((r) => ws.once('message', r));
    return { ws, frames, closed };
  }

  const MB = 1024 * 1024;
  const invocation = (id: string, padding: number): string =>
    JSON.stringify({ type: 1, invocationId: id, target: 'NoSuchMethod', arguments: ['x'.repeat(padding)] }) +
    '\u001e';

  it.each([
    ['one frame past the cap', ['x'.repeat(MB + 1)]],
    ['many frames that never end a message', Array.from({ length: 6 }, () => 'x'.repeat(200 * 1024))],
    // Tiny frames are cheap to send and were costly to rescan: one unfinished message may take only so many.
    ['more frames than one message may take', Array.from({ length: 1100 }, () => 'x')],
    [
      'a message past the cap spread over frames',
      [invocation('1', MB).slice(0, MB / 2), invocation('1', MB).slice(MB / 2)],
    ],
  ])('closes the connection on %s', async (_name, chunks) => {
    const { ws, frames, closed } = await rawHub();
    for (const chunk of chunks) if (ws.readyState === ws.OPEN) ws.send(chunk);
    expect(await closed).toBe(1009);
    expect(frames.filter((f) => f.includes('"type":7'))).toEqual(
      chunks.length === 1 ? [] : ['{"type":7,"error":"The message is too large.","allowReconnect":false}'],
    );
  });

  it('still answers a large message under the cap, even when it comes in pieces', async () => {
    const { ws, frames } = await rawHub();
    const message = invocation('big', MB - 1024);
    ws.send(message.slice(0, 1000));
    ws.send(message.slice(1000));
    await vi.waitFor(() => expect(frames.some((f) => f.includes('"invocationId":"big"'))).toBe(true));
    expect(ws.readyState).toBe(ws.OPEN);
    ws.close();
  });
});
