// Operational settings (organisation-wide and per machine) and software releases: the checks per key
// and per field, the override rules, duplicates, and what the audit trail and the agents see.
import { describe, expect, it } from 'vitest';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { latestAudit } from '../audit/store.ts';
import { findVmByCode, issueAgentToken } from '../workstations/store.ts';

const { server, tokens, send } = useTestServer({}, ['super', 'admin', 'monitor']);

const vmId = (code: string): string => findVmByCode(server.ctx.db, code)!.id;
const entry = (list: Json[], key: string): Json => list.find((e) => e.key === key);
const lastAudit = (type: string): Json => latestAudit(server.ctx.db, 10).find((e) => e.eventType === type);

describe('organisation-wide settings', () => {
  it('lists every setting with its group, and saves only what was sent, audited with what changed', async () => {
    const list = (await getJson(server, '/api/settings', tokens.super)).body;
    expect(entry(list, 'Capture.ScreenshotIntervalSeconds')).toEqual({
      key: 'Capture.ScreenshotIntervalSeconds',
      value: '60',
      group: 'Capture',
      overrideOnly: false,
    });
    expect(entry(list, 'Media.RetentionHours')).toMatchObject({ value: '', overrideOnly: true });

    const saved = await send('PUT', '/api/settings', tokens.super, {
      'Capture.ScreenshotIntervalSeconds': '015',
      'Recording.BlackoutStart': '21:30',
      'Security.SoftwareApproval': 'false',
    });
    expect(saved.status).toBe(200);
    expect(entry(saved.body, 'Capture.ScreenshotIntervalSeconds').value).toBe('15');
    expect(entry(saved.body, 'Recording.BlackoutStart').value).toBe('21:30');
    expect(entry(saved.body, 'Recording.SegmentMinutes').value).toBe('5');
    // The switch was already off: only the two real changes are named.
    expect(lastAudit('ConfigurationChanged').metadata).toEqual({
      setting: 'OperationalSettings',
      scope: 'Global',
      changed: {
        'Capture.ScreenshotIntervalSeconds': { from: '60', to: '15' },
        'Recording.BlackoutStart': { from: '22:00', to: '21:30' },
      },
    });
  });

  it.each([
    ['Capture.ScreenshotIntervalSeconds', '0', /from 1 to 3600/],
    ['Capture.ScreenshotIntervalSeconds', '1.5', /whole number/],
    ['Recording.PauseMinutes', '-1', /whole number/],
    ['Recording.BlackoutEnd', '24:00', /HH:mm/],
    ['Recording.BlackoutEnd', '7:00', /HH:mm/],
    ['Streaming.DefaultQuality', 'Ultra', /one of Thumbnail, Low, Balanced, High, Native/],
    ['Update.Channel', 'production', /one of Development, Pilot, Production/],
    ['Security.SoftwareInventory', 'yes', /"true" or "false"/],
    // A value that is not text breaks the contract's shape of the body, refused before the rules run.
    ['Audit.RetentionDays', 30, /must be string/],
    ['Media.RetentionHours', '48', /only be set per machine/],
    ['Webcam.Enabled', 'true', /not a known setting/],
    ['Heartbeat.DegradedSeconds', '600', /less than Heartbeat.OfflineSeconds/],
  ])('refuses %s = %j with 400 naming the key', async (key, value, message) => {
    const before = (await getJson(server, '/api/settings', tokens.super)).body;
    const res = await send('PUT', '/api/settings', tokens.super, {
      'Recording.SegmentMinutes': '7',
      [key]: value,
    });
    expect(res.status).toBe(400);
    expect(res.body.field).toBe(key);
    expect(res.body.message).toContain(key);
    expect(res.body.message).toMatch(message);
    // Nothing of a refused save is kept, not even its valid keys.
    expect((await getJson(server, '/api/settings', tokens.super)).body).toEqual(before);
  });

  it('lets only Super Administrators change settings', async () => {
    for (const token of [tokens.admin, tokens.monitor]) {
      expect((await send('PUT', '/api/settings', token, { 'Recording.SegmentMinutes': '9' })).status).toBe(
        403,
      );
    }
  });
});

describe('per-machine overrides', () => {
  it('creates, lists and clears an override; the machine otherwise follows the organisation', async () => {
    const id = vmId('VM-0006');
    const url = `/api/settings/vm/${id}`;
    const fresh = (await getJson(server, url, tokens.super)).body;
    expect(fresh.every((e: Json) => e.source === 'Global')).toBe(true);
    expect(entry(fresh, 'Heartbeat.OfflineSeconds')).toMatchObject({
      overridable: false,
      globalValue: '120',
    });

    const saved = await send('PUT', url, tokens.super, {
      'Update.Channel': 'Pilot',
      'Media.RetentionHours': '48',
    });
    expect(saved.status).toBe(200);
    expect(entry(saved.body, 'Update.Channel')).toMatchObject({
      value: 'Pilot',
      source: 'Vm',
      globalValue: 'Production',
    });
    expect(entry(saved.body, 'Media.RetentionHours')).toMatchObject({
      value: '48',
      source: 'Vm',
      globalValue: '',
    });
    expect(lastAudit('ConfigurationChanged')).toMatchObject({
      vmId: id,
      metadata: { scope: 'Vm', overridesCreated: ['Update.Channel', 'Media.RetentionHours'] },
    });

    // The organisation value moves on; the override holds, the inherited ones follow.
    await send('PUT', '/api/settings', tokens.super, {
      'Update.Channel': 'Development',
      'Recording.SegmentMinutes': '6',
    });
    const after = (await getJson(server, url, tokens.super)).body;
    expect(entry(after, 'Update.Channel')).toMatchObject({ value: 'Pilot', globalValue: 'Development' });
    expect(entry(after, 'Recording.SegmentMinutes')).toMatchObject({ value: '6', source: 'Global' });

    // The key travels percent-encoded.
    const cleared = await send('DELETE', `${url}/${encodeURIComponent('Update.Channel')}`, tokens.super);
    expect(cleared.status).toBe(200);
    expect(entry(cleared.body, 'Update.Channel')).toMatchObject({ value: 'Development', source: 'Global' });
    expect(entry(cleared.body, 'Media.RetentionHours').source).toBe('Vm');
    expect(lastAudit('ConfigurationChanged').metadata).toMatchObject({
      override: 'Cleared',
      changed: { 'Update.Channel': { from: 'Pilot', to: 'Development' } },
    });
  });

  it.each([
    ['an organisation-wide key', 'PUT', { 'Heartbeat.OfflineSeconds': '300' }, 'super', 400],
    ['a bad value', 'PUT', { 'Recording.SegmentMinutes': '61' }, 'super', 400],
    ['a non-Super Administrator', 'PUT', { 'Recording.SegmentMinutes': '6' }, 'admin', 403],
    ['a clear by a non-Super Administrator', 'DELETE', undefined, 'admin', 403],
  ] as const)('refuses %s', async (_what, method, body, who, status) => {
    const url = `/api/settings/vm/${vmId('VM-0006')}${method === 'DELETE' ? '/Media.RetentionHours' : ''}`;
    const res = await send(method, url, tokens[who], body);
    expect(res.status).toBe(status);
    if (status === 400) expect(res.body.field).toBe(Object.keys(body!)[0]);
  });

  it('answers 404 for an unknown machine, and 403 alike for any machine without the Settings section', async () => {
    expect((await getJson(server, '/api/settings/vm/no-such-vm', tokens.super)).status).toBe(404);
    // Whether the machine exists or not, the refusal is the same: nothing is given away.
    for (const path of ['/api/settings/vm/no-such-vm', `/api/settings/vm/${vmId('VM-0005')}`])
      expect((await getJson(server, path, tokens.monitor)).status).toBe(403);
  });
});

const HASH = 'ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789';
const release = (over: Json = {}): Json => ({
  version: '5.0.0',
  channel: 'Pilot',
  hash: HASH,
  signature: 'MEUCIQDx0mF3u8Sg7demoSignature==',
  minimumSupportedVersion: null,
  downloadUrl: 'https://releases.orvalis.test/agent/5.0.0/setup.exe',
  sizeBytes: null,
  ...over,
});

describe('software releases', () => {
  it('publishes a release, lists it first, and refuses the same version on the same channel', async () => {
    const res = await send('POST', '/api/software-releases', tokens.super, release({ sizeBytes: 1024 }));
    expect(res.status).toBe(201);
    expect(res.body).toMatchObject({
      version: '5.0.0',
      channel: 'Pilot',
      hash: HASH.toLowerCase(),
      sizeBytes: 1024,
    });
    const list = (await getJson(server, '/api/software-releases', tokens.super)).body;
    expect(list[0]).toMatchObject({ id: res.body.id, version: '5.0.0', publishedUtc: expect.any(String) });
    expect(lastAudit('ConfigurationChanged').metadata).toMatchObject({
      setting: 'SoftwareRelease',
      version: '5.0.0',
      channel: 'Pilot',
    });

    const again = await send('POST', '/api/software-releases', tokens.super, release());
    expect(again.status).toBe(409);
    expect(again.body.message).toBe('Version 5.0.0 is already published on the Pilot channel.');
    // Promotion: the same build on the next channel is a new release.
    expect(
      (await send('POST', '/api/software-releases', tokens.super, release({ channel: 'Production' }))).status,
    ).toBe(201);
  });

  it.each([
    ['version', { version: '  ' }],
    ['version', { version: 'latest' }],
    ['channel', { channel: 'Beta' }],
    ['hash', { hash: HASH.slice(1) }],
    ['hash', { hash: `0x${HASH.slice(2)}` }],
    ['signature', { signature: '' }],
    ['signature', { signature: 'not a signature at all!' }],
    ['downloadUrl', { downloadUrl: 'http://releases.orvalis.test/setup.exe' }],
    ['downloadUrl', { downloadUrl: '/agent/5.0.0/setup.exe' }],
    ['minimumSupportedVersion', { minimumSupportedVersion: '6.0' }],
    ['sizeBytes', { sizeBytes: 0 }],
    ['sizeBytes', { sizeBytes: 1.5 }],
    ['sizeBytes', { sizeBytes: '100' }],
  ])('refuses a bad %s (%j) with 400', async (field, over) => {
    const res = await send(
      'POST',
      '/api/software-releases',
      tokens.super,
      release({ version: '5.9.9', ...over }),
    );
    expect(res.status).toBe(400);
    expect(res.body.field).toBe(field);
  });

  it('lets only Super Administrators publish', async () => {
    expect(
      (await send('POST', '/api/software-releases', tokens.admin, release({ version: '5.1.0' }))).status,
    ).toBe(403);
  });

  it("offers an agent the newest release of its machine's channel, and audits its update", async () => {
    const id = vmId('VM-0008');
    const agent = issueAgentToken(server.ctx.db, id);
    const ask = () => getJson(server, '/api/agents/update', agent);
    await send('PUT', `/api/settings/vm/${id}`, tokens.super, { 'Update.Channel': 'Pilot' });
    await send('POST', '/api/software-releases', tokens.super, release({ version: '5.2.0' }));
    expect((await ask()).body).toMatchObject({ channel: 'Pilot', release: { version: '5.2.0' } });

    const done = await send('POST', '/api/agents/updated', agent, { version: '5.2.0' });
    expect(done.status).toBe(204);
    expect(lastAudit('AgentUpdated')).toMatchObject({
      vmId: id,
      metadata: { to: '5.2.0', channel: 'Pilot' },
    });
    expect((await ask()).body.release).toBeNull();
    expect((await getJson(server, '/api/agents/update', tokens.super)).status).toBe(401);
  });
});
