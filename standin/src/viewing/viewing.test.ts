import { afterAll, describe, expect, it } from 'vitest';
import { HubConnectionBuilder, LogLevel, type HubConnection } from '@microsoft/signalr';
import { AREAS } from '../app.ts';
import { AgentBrowser } from '../agent/browser.ts';
import { FakePages } from '../testing/fake-pages.ts';
import { latestAudit } from '../audit/store.ts';
import {
  ADMIN,
  getJson,
  postJson,
  signIn,
  startServer,
  useTestServer,
  type Json,
} from '../testing/server.ts';
import { viewingArea } from './area.ts';
import { changeVmStatus } from '../workstations/events.ts';
import { beginBreak, finishBreak } from '../breaks/events.ts';

const pages = new FakePages();
const GRACE_MS = 2500;
const withFakeAgents = AREAS.map((a) =>
  a.name === 'viewing'
    ? viewingArea({ timings: { graceMs: GRACE_MS, unusedTicketMs: 60_000 }, pages: () => pages })
    : a,
);

const fx = useTestServer({}, ['super', 'admin', 'monitor'], withFakeAgents);
const hubs: HubConnection[] = [];
afterAll(() => Promise.all(hubs.map((h) => h.stop())));

const vmId = (code: string): string =>
  (fx.server.ctx.db.prepare('SELECT id FROM vms WHERE vm_code = ?').get(code) as { id: string }).id;

async function ticket(
  code: string,
  body: Json = { displayId: null, qualityMode: null },
  who: 'super' | 'admin' | 'monitor' = 'super',
) {
  const res = await postJson(`${fx.server.url}/api/vms/${vmId(code)}/stream-ticket`, body, {
    authorization: `Bearer ${fx.tokens[who]}`,
  });
  return { status: res.status, body: (await res.json()) as Json };
}

async function hub(who: 'super' | 'admin' = 'super'): Promise<HubConnection> {
  const c = new HubConnectionBuilder()
    .withUrl(`${fx.server.url}/hubs/monitor`, { accessTokenFactory: () => fx.tokens[who] })
    .withAutomaticReconnect([0, 100, 300])
    .configureLogging(LogLevel.None)
    .build();
  hubs.push(c);
  await c.start();
  return c;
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

const post = (path: string, body: Json = {}, who: 'super' | 'admin' = 'super') =>
  postJson(`${fx.server.url}${path}`, body, { authorization: `Bearer ${fx.tokens[who]}` });

const presence = async (code: string) =>
  (await getJson(fx.server, `/api/vms/${vmId(code)}/presence`, fx.tokens.super)).body;

describe('stream tickets', () => {
  // Seeded mix: VM-0001 everything consented; VM-0002 no consent given; VM-0004 no employee
  // account and chat off by policy; VM-0005 audio off by policy; VM-0007 the global policy.
  it.each([
    [
      'VM-0001',
      { audioPermitted: true, remoteControlPermitted: true, twoWayChat: true, microphonePermitted: true },
    ],
    [
      'VM-0002',
      { audioPermitted: false, remoteControlPermitted: false, twoWayChat: true, microphonePermitted: false },
    ],
    [
      'VM-0004',
      { audioPermitted: false, remoteControlPermitted: false, twoWayChat: false, microphonePermitted: false },
    ],
    [
      'VM-0005',
      { audioPermitted: false, remoteControlPermitted: true, twoWayChat: true, microphonePermitted: true },
    ],
    [
      'VM-0007',
      { audioPermitted: false, remoteControlPermitted: false, twoWayChat: true, microphonePermitted: false },
    ],
  ])('%s grants what policy and consent both allow', async (code, caps) => {
    const t = await ticket(code);
    expect(t.status).toBe(200);
    expect(t.body).toMatchObject({
      ...caps,
      viewingSessionId: expect.any(String),
      token: expect.any(String),
    });
    expect(t.body.iceServers).toEqual([{ urls: expect.stringMatching(/^stun:127\.0\.0\.1:\d+$/) }]);
  });

  it('withdrawing consent takes the capability away on the next ticket', async () => {
    const db = fx.server.ctx.db;
    db.prepare(
      'UPDATE employee_accounts SET remote_control_consent_granted_utc = NULL WHERE virtual_machine_id = ?',
    ).run(vmId('VM-0001'));
    expect((await ticket('VM-0001')).body.remoteControlPermitted).toBe(false);
    db.prepare(
      'UPDATE employee_accounts SET remote_control_consent_granted_utc = ? WHERE virtual_machine_id = ?',
    ).run(new Date().toISOString(), vmId('VM-0001'));
  });

  it.each([
    ['Thumbnail', { maxWidth: 320, maxHeight: 180, targetFps: 5 }],
    ['Balanced', { maxWidth: 1280, maxHeight: 720, targetFps: 15 }],
    ['Native', { maxWidth: 0, maxHeight: 0, targetFps: 30 }],
    [null, { profile: 'Balanced', maxWidth: 1280 }],
  ])('applies the preset %s', async (qualityMode, applied) => {
    const t = await ticket('VM-0001', { displayId: null, qualityMode });
    expect(t.body.appliedQuality).toMatchObject({
      ...(qualityMode ? { profile: qualityMode } : {}),
      ...applied,
    });
  });

  it("new tickets follow the machine's streaming settings: default quality and frame-rate cap", async () => {
    const put = (body: Json) =>
      fetch(`${fx.server.url}/api/settings/vm/${vmId('VM-0007')}`, {
        method: 'PUT',
        headers: { authorization: `Bearer ${fx.tokens.super}`, 'content-type': 'application/json' },
        body: JSON.stringify(body),
      });
    expect((await put({ 'Streaming.DefaultQuality': 'High', 'Streaming.MaxFrameRate': '12' })).status).toBe(
      200,
    );
    expect((await ticket('VM-0007')).body.appliedQuality).toMatchObject({ profile: 'High', targetFps: 12 });
    // A chosen preset wins over the default; a slower preset keeps its own rate.
    const chosen = await ticket('VM-0007', { displayId: null, qualityMode: 'Thumbnail' });
    expect(chosen.body.appliedQuality).toMatchObject({ profile: 'Thumbnail', targetFps: 5 });
    // Other machines keep the organisation's values.
    expect((await ticket('VM-0001')).body.appliedQuality).toMatchObject({
      profile: 'Balanced',
      targetFps: 15,
    });
  });

  it.each([
    ['an offline machine', 'VM-0003', 'super', 403],
    ['a machine outside the administrator’s grants', 'VM-0005', 'monitor', 403],
    ['an unknown quality', 'VM-0001', 'super', 400],
  ] as const)('refuses %s', async (_name, code, who, status) => {
    const body =
      code === 'VM-0001' ? { displayId: null, qualityMode: 'Ultra' } : { displayId: null, qualityMode: null };
    expect((await ticket(code, body, who)).status).toBe(status);
  });

  it('answers 404 for an unknown machine and audits requests, grants and refusals', async () => {
    const res = await post('/api/vms/no-such-vm/stream-ticket', { displayId: null, qualityMode: null });
    expect(res.status).toBe(404);
    await ticket('VM-0005', undefined, 'monitor');
    const types = latestAudit(fx.server.ctx.db, 200).map((e) => e.eventType);
    expect(types).toEqual(expect.arrayContaining(['StreamRequested', 'StreamAuthorized', 'StreamDenied']));
  });

  it('answers 503 with the reason when the agents cannot start', async () => {
    const broken = AREAS.map((a) =>
      a.name === 'viewing' ? viewingArea({ pages: () => new AgentBrowser('/nonexistent/chromium') }) : a,
    );
    const other = await startServer({}, broken);
    try {
      const { accessToken } = await signIn(other, ADMIN.super);
      const id = (
        other.ctx.db.prepare("SELECT id FROM vms WHERE vm_code = 'VM-0001'").get() as { id: string }
      ).id;
      const res = await postJson(
        `${other.url}/api/vms/${id}/stream-ticket`,
        {},
        { authorization: `Bearer ${accessToken}` },
      );
      expect(res.status).toBe(503);
      expect(((await res.json()) as Json).message).toBe(
        'Live viewing is not available: the simulated agents could not start (/nonexistent/chromium is missing).',
      );
      // Everything else still answers.
      expect((await getJson(other, '/api/vms', accessToken)).status).toBe(200);
    } finally {
      await other.close();
    }
  });
});

describe('a session on the hub', () => {
  it('joins once with the token: a wrong or reused token fails', async () => {
    const t = (await ticket('VM-0007')).body;
    const c = await hub();
    await expect(c.invoke('JoinViewingSession', t.viewingSessionId, 'wrong')).rejects.toThrow(
      /viewing token/,
    );
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    await expect(c.invoke('JoinViewingSession', t.viewingSessionId, t.token)).rejects.toThrow(
      /viewing token/,
    );
    const other = await hub('admin');
    await expect(other.invoke('SendOffer', t.viewingSessionId, 'v=0')).rejects.toThrow(/not joined/);
    await post(`/api/viewing-sessions/${t.viewingSessionId}/stop`, { reason: 'Closed' });
  });

  it("a viewing connection gets no status or break pushes; the console's monitor connection does", async () => {
    const monitor = await hub();
    const t = (await ticket('VM-0007')).body;
    const viewing = await hub();
    await viewing.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    const pushed: string[] = [];
    for (const event of ['VmStatusChanged', 'BreakChanged']) viewing.on(event, () => pushed.push(event));
    const status = next(monitor, 'VmStatusChanged');
    const started = next(monitor, 'BreakChanged');
    changeVmStatus(fx.server.ctx, vmId('VM-0002'), 'Reconnecting');
    beginBreak(fx.server.ctx, vmId('VM-0002'), 600);
    expect((await status)[0]).toMatchObject({ status: 'Reconnecting' });
    expect((await started)[0]).toMatchObject({ kind: 'Started' });
    // A completion on the viewing connection comes after anything sent to it before.
    await viewing.invoke('RejoinViewingSession', t.viewingSessionId);
    expect(pushed).toEqual([]);
    finishBreak(fx.server.ctx, vmId('VM-0002'));
    changeVmStatus(fx.server.ctx, vmId('VM-0002'), 'Online');
    await post(`/api/viewing-sessions/${t.viewingSessionId}/stop`, { reason: 'Closed' });
  });

  it('relays offer, answer, candidates, chat and call signals between console and agent', async () => {
    const t = (await ticket('VM-0001', { displayId: null, qualityMode: 'Low' })).body;
    const c = await hub();
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    expect(pages.opened.get(t.viewingSessionId)?.picture).toMatchObject({
      width: 640,
      height: 360,
      fps: 10,
      audio: true,
    });

    const answer = next(c, 'Answer');
    const candidate = next(c, 'IceCandidate');
    await c.invoke('SendOffer', t.viewingSessionId, 'v=0 offer');
    expect(await answer).toEqual(['answer to v=0 offer']);
    expect((await candidate)[0]).toContain('candidate:agent');
    await c.invoke(
      'SendIceCandidateToAgent',
      t.viewingSessionId,
      '{"candidate":"candidate:console","sdpMid":"0"}',
    );
    expect(pages.candidates.at(-1)).toEqual({ candidate: 'candidate:console', sdpMid: '0' });

    const reply = next(c, 'ChatMessage');
    await c.invoke('SendChatToAgent', t.viewingSessionId, 'hello');
    expect(await reply).toEqual(['Received: hello']);

    await post(`/__sim/agents/${vmId('VM-0001')}`, { callAnswer: 'decline' });
    const declined = next(c, 'MicCallDeclined');
    await c.invoke('StartMicCall', t.viewingSessionId);
    await declined;
    await post(`/__sim/agents/${vmId('VM-0001')}`, { callAnswer: 'accept', muted: true });
    const accepted = next(c, 'MicCallAccepted');
    const muted = next(c, 'MicCallMuteChanged');
    await c.invoke('StartMicCall', t.viewingSessionId);
    await accepted;
    expect(await muted).toEqual([t.viewingSessionId, true]);
    const ended = next(c, 'MicCallEnded');
    await post(`/__sim/agents/${vmId('VM-0001')}/end-call`);
    await ended;

    const record = (await getJson(fx.server, `/__sim/agents/${vmId('VM-0001')}`, fx.tokens.super)).body;
    expect(record.chats).toContain('hello');
    expect(record.calls.map((x: Json) => x.outcome)).toEqual(['decline', 'ended']);

    const quality = await post(`/api/viewing-sessions/${t.viewingSessionId}/quality`, {
      qualityMode: 'Thumbnail',
    });
    expect(await quality.json()).toMatchObject({ profile: 'Thumbnail', maxWidth: 320 });
    expect(pages.opened.get(t.viewingSessionId)?.picture).toMatchObject({ width: 320, height: 180, fps: 5 });
    await post(`/api/viewing-sessions/${t.viewingSessionId}/stop`, { reason: 'Explicit' });
  });

  it('refuses the call and chat that the ticket does not carry', async () => {
    const t = (await ticket('VM-0004')).body;
    const c = await hub();
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    await expect(c.invoke('StartMicCall', t.viewingSessionId)).rejects.toThrow(/microphone_not_permitted/);
    await expect(c.invoke('SendChatToAgent', t.viewingSessionId, 'hi')).rejects.toThrow(/chat_not_permitted/);
    await post(`/api/viewing-sessions/${t.viewingSessionId}/stop`, {});
  });
});

describe('presence and the end of a session', () => {
  it('counts viewers while live; stop is idempotent, unknown and foreign sessions are 404', async () => {
    expect(await presence('VM-0002')).toEqual({
      notificationState: 'MonitoringActive',
      activeViewerCount: 0,
    });
    const t = (await ticket('VM-0002')).body;
    expect((await presence('VM-0002')).activeViewerCount).toBe(0); // a ticket alone is nobody watching
    const c = await hub();
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    expect(await presence('VM-0002')).toEqual({
      notificationState: 'LiveMonitoringActive',
      activeViewerCount: 1,
    });

    expect((await post(`/api/viewing-sessions/${t.viewingSessionId}/stop`, {}, 'admin')).status).toBe(404);
    const path = `/api/viewing-sessions/${t.viewingSessionId}/stop`;
    expect((await post(path, { reason: 'Explicit' })).status).toBe(204);
    expect((await post(path, { reason: 'Closed' })).status).toBe(204);
    expect((await post('/api/viewing-sessions/nope/stop', { reason: 'Closed' })).status).toBe(404);
    expect(await presence('VM-0002')).toEqual({
      notificationState: 'MonitoringActive',
      activeViewerCount: 0,
    });
    expect(pages.closed).toContain(t.viewingSessionId);
    const stopped = latestAudit(fx.server.ctx.db, 200).filter(
      (e) => e.eventType === 'StreamStopped' && e.metadata.viewingSessionId === t.viewingSessionId,
    );
    expect(stopped).toHaveLength(1);
    expect(stopped[0]!.metadata.reason).toBe('Explicit');
  });

  it('the agent ending the session tells the console and clears presence', async () => {
    const t = (await ticket('VM-0002')).body;
    const c = await hub();
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    const ended = next(c, 'SessionEnded');
    await post(`/__sim/agents/${vmId('VM-0002')}/end-session`);
    await ended;
    expect((await presence('VM-0002')).activeViewerCount).toBe(0);
  });

  it('survives a hub drop with a rejoin, and ends after the grace period without one', async () => {
    const t = (await ticket('VM-0002')).body;
    const c = await hub();
    await c.invoke('JoinViewingSession', t.viewingSessionId, t.token);
    const reconnected = new Promise<void>((ok) => c.onreconnected(() => ok()));
    fx.server.ctx.hub.dropAll();
    await reconnected;
    await c.invoke('RejoinViewingSession', t.viewingSessionId);
    const reply = next(c, 'ChatMessage');
    await c.invoke('SendChatToAgent', t.viewingSessionId, 'still there?');
    expect(await reply).toEqual(['Received: still there?']);
    await new Promise((r) => setTimeout(r, GRACE_MS + 1000));
    expect((await presence('VM-0002')).activeViewerCount).toBe(1);

    await c.stop();
    await new Promise((r) => setTimeout(r, GRACE_MS + 1000));
    expect((await presence('VM-0002')).activeViewerCount).toBe(0);
    expect(pages.has(t.viewingSessionId)).toBe(false);
  });

  it('logs the console’s events on the session and refuses other types', async () => {
    const t = (await ticket('VM-0002')).body;
    const path = `/api/viewing-sessions/${t.viewingSessionId}/events`;
    const ok = await post(path, {
      eventType: 'DisplayChanged',
      metadata: { displayId: 'd2', displayIndex: 1 },
    });
    expect(ok.status).toBe(204);
    expect((await post(path, { eventType: 'Shutdown', metadata: null })).status).toBe(400);
    const logged = latestAudit(fx.server.ctx.db, 20).find((e) => e.eventType === 'DisplayChanged');
    expect(logged?.metadata).toMatchObject({ viewingSessionId: t.viewingSessionId, displayId: 'd2' });
  });
});
