import { afterAll, describe, expect, it } from 'vitest';
import { HubConnectionBuilder, LogLevel, type HubConnection } from '@microsoft/signalr';
import { AREAS } from '../app.ts';
import { latestAudit } from '../audit/store.ts';
import { FakePages } from '../testing/fake-pages.ts';
import { getJson, postJson, useTestServer, type Json } from '../testing/server.ts';
import { viewingArea } from './area.ts';

// The agent side of viewing sessions: every agent is a hub peer of its own machine, with the machine's
// agent token. Here a test drives one by hand where the simulated agent would be.

const AGENT_GRACE_MS = 600;
const pages = new FakePages();
const open: HubConnection[] = [];

const viewingAreas = AREAS.map((a) =>
  a.name === 'viewing'
    ? viewingArea({
        timings: { graceMs: 60_000, unusedTicketMs: 60_000, agentGraceMs: AGENT_GRACE_MS },
        pages: () => pages,
      })
    : a,
);
const { server, tokens } = useTestServer({}, ['super'], viewingAreas);
// Hooks after all run last first: the connections end before the server does.
afterAll(() => Promise.all(open.map((c) => c.stop())));

const vmId = (code: string): string =>
  (server.ctx.db.prepare('SELECT id FROM vms WHERE vm_code = ?').get(code) as { id: string }).id;

function hub(token: string | null): HubConnection {
  const c = new HubConnectionBuilder()
    .withUrl(`${server.url}/hubs/monitor`, token === null ? {} : { accessTokenFactory: () => token })
    .configureLogging(LogLevel.None)
    .build();
  open.push(c);
  return c;
}

/** A fresh agent token for the machine (the machine's previous agent is cut off). */
async function agentToken(code: string): Promise<string> {
  return ((await (await postJson(`${server.url}/__sim/agents/${vmId(code)}/token`)).json()) as Json).token;
}

/** A console session joined on its own hub connection. */
async function consoleSession(code: string): Promise<{ id: string; console: HubConnection }> {
  const res = await postJson(
    `${server.url}/api/vms/${vmId(code)}/stream-ticket`,
    { displayId: null, qualityMode: 'Low' },
    { authorization: `Bearer ${tokens.super}` },
  );
  expect(res.status).toBe(200);
  const t = (await res.json()) as Json;
  const c = hub(tokens.super);
  await c.start();
  await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
  return { id: t.viewingSessionId, console: c };
}

function next(c: HubConnection, event: string): Promise<unknown[]> {
  return new Promise((resolve) => {
    const handler = (...args: unknown[]): void => {
      c.off(event, handler);
      resolve(args);
    };
    c.on(event, handler);
  });
}

const agentConnections = async (): Promise<Json[]> =>
  ((await getJson(server, '/__sim/hub/connections', tokens.super)).body as Json[]).filter(
    (c) => c.kind === 'agent',
  );

describe('agents on the hub', () => {
  it('the simulated agent joins the hub with its machine’s own token, kept only as a digest', async () => {
    const { id } = await consoleSession('VM-0001');
    expect(await agentConnections()).toEqual([
      { connectionId: expect.any(String), kind: 'agent', vmId: vmId('VM-0001') },
    ]);
    const row = server.ctx.db
      .prepare('SELECT token_hash FROM agent_tokens WHERE vm_id = ?')
      .get(vmId('VM-0001')) as { token_hash: string };
    expect(row.token_hash).toMatch(/^[0-9a-f]{64}$/);
    // The media page was opened by the agent, on the hub's word.
    expect(pages.opened.get(id)?.picture).toMatchObject({ width: 640, height: 360, fps: 10 });
    await postJson(
      `${server.url}/api/viewing-sessions/${id}/stop`,
      { reason: 'Closed' },
      { authorization: `Bearer ${tokens.super}` },
    );
    expect(pages.closed).toContain(id);
  });

  it.each([
    ['a made-up agent token', 'agt_not-issued'],
    ['no token', null],
  ])('refuses %s', async (_name, token) => {
    await expect(hub(token).start()).rejects.toThrow(/401/);
  });

  it('lets no administrator speak as an agent', async () => {
    const { id, console } = await consoleSession('VM-0002');
    await expect(console.invoke('SendAnswer', id, 'v=0')).rejects.toThrow(/Unknown hub method 'SendAnswer'/);
    await expect(console.invoke('EndViewingSession', id)).rejects.toThrow(/Unknown hub method/);
  });

  it('a hand-driven agent answers its own machine’s sessions over the hub, and no other machine’s', async () => {
    const own = hub(await agentToken('VM-0005'));
    const started: string[] = [];
    own.on('StartViewingSession', (sessionId: string) => {
      started.push(sessionId);
      return true;
    });
    own.on('ReceiveOffer', async (sessionId: string, sdp: string) => {
      await own.invoke('SendAnswer', sessionId, `answer to ${sdp}`);
      return true;
    });
    await own.start();
    const mine = await consoleSession('VM-0005');
    expect(started).toEqual([mine.id]);
    expect(pages.has(mine.id)).toBe(false); // the simulated agent was not involved

    const answer = next(mine.console, 'Answer');
    await mine.console.invoke('SendOffer', mine.id, 'v=0 mine');
    expect(await answer).toEqual(['answer to v=0 mine']);

    // The same token presented for another machine's session is refused, and that console hears nothing.
    const theirs = await consoleSession('VM-0001');
    const heard: string[] = [];
    theirs.console.on('Answer', () => heard.push('Answer'));
    theirs.console.on('SessionEnded', () => heard.push('SessionEnded'));
    for (const [method, ...args] of [
      ['SendAnswer', 'v=0 forged'],
      ['SendIceCandidateToConsole', '{"candidate":"candidate:x"}'],
      ['SendChatToConsole', 'hi'],
      ['EndViewingSession'],
    ] as const) {
      await expect(own.invoke(method, theirs.id, ...args)).rejects.toThrow(/not on the agent's machine/);
    }
    expect(started).toEqual([mine.id]);
    await new Promise((r) => setTimeout(r, 200));
    expect(heard).toEqual([]);

    // The agent ending its own session tells that console.
    const ended = next(mine.console, 'SessionEnded');
    await own.invoke('EndViewingSession', mine.id);
    await ended;
  });

  it('a machine whose agent leaves for longer than its grace period has its sessions ended', async () => {
    const agent = hub(await agentToken('VM-0007'));
    agent.on('StartViewingSession', () => true);
    await agent.start();
    const { id, console } = await consoleSession('VM-0007');
    const ended = next(console, 'SessionEnded');
    await agent.stop();
    await ended;
    const presence = await getJson(server, `/api/vms/${vmId('VM-0007')}/presence`, tokens.super);
    expect(presence.body.activeViewerCount).toBe(0);
    const stopped = latestAudit(server.ctx.db, 50).find(
      (e) => e.eventType === 'StreamStopped' && e.metadata.viewingSessionId === id,
    );
    expect(stopped?.metadata.reason).toBe('AgentGone');
  });
});
