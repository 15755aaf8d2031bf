// The custom lists, named policies and the Data tab's controls as an administrator meets them through the API.
import { describe, expect, it } from 'vitest';
import type { Json } from '../testing/server.ts';
import { useTolvaneServer } from './testing.ts';

const fixture = useTolvaneServer();
const { tokens, lastAudit } = fixture;
// Most calls here are the super administrator's.
const send = (
  method: string,
  path: string,
  body?: unknown,
  token = tokens.super,
): ReturnType<typeof fixture.send> => fixture.send(method, path, token, body);
const vm = (): { id: string; name: string } => fixture.enrolledVms()[0]!;

describe('deny and allow lists', () => {
  it('adds a rule with its display form, refuses a duplicate and a past expiry, and audits', async () => {
    const add = await send('POST', '/api/tolvane/lists/deny', {
      domain: '*.Example-Share.com',
      reason: 'leaks',
      scopeLevel: 0,
      acknowledgeRisk: false,
    });
    expect(add.status).toBe(201);
    expect(add.body).toMatchObject({
      domain: 'example-share.com',
      display: '*.example-share.com',
      enabled: true,
      source: 'Manual',
      scopeLevel: 0,
      reason: 'leaks',
    });
    expect(lastAudit('TolvaneListEntryAdded').metadata).toMatchObject({
      list: 'deny',
      domain: '*.example-share.com',
    });
    const again = await send('POST', '/api/tolvane/lists/deny', {
      domain: '.example-share.com',
      scopeLevel: 0,
      acknowledgeRisk: false,
    });
    expect(again).toMatchObject({ status: 409, body: { error: 'That rule already exists.' } });
    const past = await send('POST', '/api/tolvane/lists/deny', {
      domain: 'old.example.com',
      scopeLevel: 0,
      expiresUtc: '2000-01-01T00:00:00Z',
      acknowledgeRisk: false,
    });
    expect(past).toMatchObject({ status: 400, body: { field: 'expiresUtc' } });
    const bad = await send('POST', '/api/tolvane/lists/deny', {
      domain: 'not a domain',
      scopeLevel: 0,
      acknowledgeRisk: false,
    });
    expect(bad).toMatchObject({ status: 400, body: { field: 'domain' } });
  });

  it('asks for an acknowledgement before reopening a high-risk block, then takes the same request acknowledged', async () => {
    const assessment = await send('POST', '/api/tolvane/lists/allow/assess', {
      domain: 'portal.teamviewer.com',
    });
    expect(assessment.body.highRisk).toBe(true);
    expect(assessment.body.bypasses[0]).toMatchObject({
      domain: 'teamviewer.com',
      includeSubdomains: true,
      group: 'Remote-access tools',
      highRisk: true,
    });
    const request = {
      domain: 'portal.teamviewer.com',
      reason: 'vendor support',
      scopeLevel: 6,
      scopeSubjectId: vm().id,
      scopeLabel: 'Jane · WS',
      acknowledgeRisk: false,
    };
    const first = await send('POST', '/api/tolvane/lists/allow', request);
    expect(first.status).toBe(409);
    expect(first.body).toMatchObject({ requiresAcknowledgement: true, assessment: { highRisk: true } });
    const second = await send('POST', '/api/tolvane/lists/allow', { ...request, acknowledgeRisk: true });
    expect(second.status).toBe(201);
    expect(second.body).toMatchObject({ scopeLevel: 6, scopeLabel: 'Jane · WS' });
    expect(lastAudit('TolvaneListEntryAdded').metadata).toMatchObject({
      list: 'allow',
      acknowledgedRisk: true,
    });
    // A low-risk reopening needs no acknowledgement; a disabled deny rule reopens nothing.
    const low = await send('POST', '/api/tolvane/lists/allow/assess', { domain: 'pastebin.com' });
    expect(low.body).toMatchObject({
      highRisk: false,
      bypasses: [{ domain: 'pastebin.com', highRisk: false }],
    });
    const deny = (await send('GET', '/api/tolvane/lists/deny')).body.find(
      (r: Json) => r.domain === 'anydesk.com',
    );
    expect(
      (await send('PATCH', `/api/tolvane/lists/deny/${deny.id}/enabled`, { enabled: false })).body.enabled,
    ).toBe(false);
    expect(
      (await send('POST', '/api/tolvane/lists/allow/assess', { domain: 'my.anydesk.com' })).body,
    ).toEqual({ highRisk: false, bypasses: [] });
  });

  it('imports line by line: added, already present, invalid (a high-risk reopening among them)', async () => {
    const text = [
      '# vendors',
      'a.vendor-one.com',
      'a.vendor-one.com',
      'b.vendor-two.com, partner portal',
      'nope',
      '*.hidemyass.com',
      '',
    ].join('\n');
    const result = await send('POST', '/api/tolvane/lists/allow/import', { text, reason: 'bulk' });
    expect(result.status).toBe(200);
    expect(result.body).toEqual({
      added: 2,
      skipped: 1,
      invalid: ['nope', '*.hidemyass.com (reopens a high-risk block)'],
    });
    const list = (await send('GET', '/api/tolvane/lists/allow')).body;
    expect(list.find((r: Json) => r.domain === 'a.vendor-one.com')).toMatchObject({
      reason: 'bulk',
      source: 'Import',
    });
    expect(list.find((r: Json) => r.domain === 'b.vendor-two.com')).toMatchObject({
      reason: 'partner portal',
    });
    expect(lastAudit('TolvaneListImported').metadata).toMatchObject({ added: 2, skipped: 1, invalid: 2 });
  });

  it('removes a rule and answers 404 for it afterwards', async () => {
    const add = await send('POST', '/api/tolvane/lists/deny', {
      domain: 'gone.example.org',
      scopeLevel: 0,
      acknowledgeRisk: false,
    });
    expect((await send('DELETE', `/api/tolvane/lists/deny/${add.body.id}`)).status).toBe(204);
    expect((await send('DELETE', `/api/tolvane/lists/deny/${add.body.id}`)).status).toBe(404);
    expect((await send('DELETE', `/api/tolvane/lists/allow/${add.body.id}`)).status).toBe(404);
  });
});

describe('named policies', () => {
  it('versions rules with a stable hash, renames without a version, assigns and deletes', async () => {
    const rules = [
      { targetKind: 'Category', targetKey: 'file-sharing', action: 'Block', includeSubdomains: false },
    ];
    const created = await send('POST', '/api/tolvane/policies', { name: 'Finance', rules });
    expect(created.status).toBe(201);
    const id = created.body.id;
    const v1 = (await send('GET', `/api/tolvane/policies/${id}`)).body;
    expect(v1.currentVersion).toMatchObject({
      versionNumber: 1,
      rules: [{ target: 'File Sharing (category)', action: 'Block' }],
    });
    expect(v1.currentVersion.hash).toMatch(/^[0-9a-f]{64}$/);

    const v2 = await send('PUT', `/api/tolvane/policies/${id}/rules`, {
      rules: [
        ...rules,
        { targetKind: 'Domain', targetKey: '*.ngrok.io', includeSubdomains: true, action: 'Block' },
      ],
    });
    expect(v2.body.versionNumber).toBe(2);
    // Saving the same set again is a new version with the same hash.
    const v3 = await send('PUT', `/api/tolvane/policies/${id}/rules`, {
      rules: [
        { targetKind: 'Domain', targetKey: 'ngrok.io', includeSubdomains: true, action: 'Block' },
        ...rules,
      ],
      note: 'again',
    });
    expect(v3.body).toEqual({ versionNumber: 3, hash: v2.body.hash });
    expect(lastAudit('TolvanePolicyVersioned').metadata).toMatchObject({ versionNumber: 3 });

    expect(
      (await send('PUT', `/api/tolvane/policies/${id}`, { name: 'Finance team', description: '' })).status,
    ).toBe(204);
    const after = (await send('GET', `/api/tolvane/policies/${id}`)).body;
    expect(after).toMatchObject({ name: 'Finance team', description: null, versionCount: 3 });

    const blank = await send('POST', `/api/tolvane/policies/${id}/assignments`, {
      scopeLevel: 1,
      label: 'Department: ',
    });
    expect(blank).toMatchObject({ status: 400, body: { field: 'subjectKey' } });
    const dept = await send('POST', `/api/tolvane/policies/${id}/assignments`, {
      scopeLevel: 1,
      subjectKey: 'Finance',
      label: 'Department: Finance',
    });
    expect(dept.status).toBe(201);
    const machine = await send('POST', `/api/tolvane/policies/${id}/assignments`, {
      scopeLevel: 6,
      subjectId: vm().id,
      label: vm().name,
    });
    expect(machine.status).toBe(201);
    expect(
      (
        await send('POST', `/api/tolvane/policies/${id}/assignments`, {
          scopeLevel: 1,
          subjectKey: 'finance',
        })
      ).status,
    ).toBe(409);
    const detail = (await send('GET', `/api/tolvane/policies/${id}`)).body;
    expect(detail.assignments).toEqual([
      { id: dept.body.id, scopeLevel: 1, scopeLevelName: 'Department', scopeLabel: 'Department: Finance' },
      { id: machine.body.id, scopeLevel: 6, scopeLevelName: 'Vm', scopeLabel: vm().name },
    ]);
    expect((await send('DELETE', `/api/tolvane/policies/assignments/${dept.body.id}`)).status).toBe(204);
    expect(lastAudit('TolvanePolicyUnassigned').metadata).toMatchObject({
      scopeLabel: 'Department: Finance',
    });

    expect((await send('DELETE', `/api/tolvane/policies/${id}`)).status).toBe(204);
    expect((await send('GET', `/api/tolvane/policies/${id}`)).status).toBe(404);
    expect((await send('DELETE', `/api/tolvane/policies/assignments/${machine.body.id}`)).status).toBe(404);
  });

  it('seeds templates once, applies one as a new policy, and keeps templates read-only', async () => {
    expect((await send('POST', '/api/tolvane/policies/templates/seed')).body).toEqual({ seeded: 0 });
    const list = (await send('GET', '/api/tolvane/policies')).body;
    const template = list.find((p: Json) => p.isTemplate);
    expect(template).toMatchObject({ versionCount: 1 });
    const applied = await send('POST', `/api/tolvane/policies/${template.id}/apply`, {
      name: 'From template',
    });
    expect(applied.status).toBe(201);
    const copy = (await send('GET', `/api/tolvane/policies/${applied.body.id}`)).body;
    const original = (await send('GET', `/api/tolvane/policies/${template.id}`)).body;
    expect(copy).toMatchObject({ isTemplate: false, ruleCount: template.ruleCount });
    expect(copy.currentVersion.hash).toBe(original.currentVersion.hash);
    expect(
      (await send('POST', `/api/tolvane/policies/${template.id}/apply`, { name: 'from TEMPLATE' })).status,
    ).toBe(409);
    expect((await send('PUT', `/api/tolvane/policies/${template.id}/rules`, { rules: [] })).status).toBe(400);
    expect(
      (await send('POST', `/api/tolvane/policies/${template.id}/assignments`, { scopeLevel: 0 })).status,
    ).toBe(400);
    expect((await send('POST', `/api/tolvane/policies/${applied.body.id}/apply`, { name: 'x' })).status).toBe(
      400,
    );
    const badRule = await send('POST', '/api/tolvane/policies', {
      name: 'Bad',
      rules: [{ targetKind: 'Service', targetKey: 'no-such', includeSubdomains: false, action: 'Block' }],
    });
    expect(badRule).toMatchObject({ status: 400, body: { field: 'rules[0].targetKey' } });
  });
});

describe('Google Workspace, file transfer and GitHub', () => {
  it('keeps an organisation decision and a machine override per service', async () => {
    expect(
      (
        await send('PUT', '/api/tolvane/google-workspace/policies', {
          service: 'Drive',
          decision: 'Block',
          scopeLevel: 0,
        })
      ).status,
    ).toBe(200);
    const put = await send('PUT', '/api/tolvane/google-workspace/policies', {
      service: 'Drive',
      decision: 'Allow',
      scopeLevel: 6,
      scopeSubjectId: vm().id,
      scopeLabel: 'WS',
    });
    expect(put.status).toBe(200);
    const drive = (await send('GET', '/api/tolvane/google-workspace/policies')).body.find(
      (p: Json) => p.service === 'Drive',
    );
    expect(drive.effectiveDecision).toBe('Block');
    expect(drive.overrides).toHaveLength(2);
    expect(
      (
        await send('PUT', '/api/tolvane/google-workspace/policies', {
          service: 'Orkut',
          decision: 'Block',
          scopeLevel: 0,
        })
      ).body.field,
    ).toBe('service');
    expect(
      (
        await send('PUT', '/api/tolvane/google-workspace/policies', {
          service: 'Gmail',
          decision: 'Block',
          scopeLevel: 6,
        })
      ).body.field,
    ).toBe('scopeSubjectId');
    expect((await send('DELETE', `/api/tolvane/google-workspace/policies/${put.body.id}`)).status).toBe(204);
  });

  it('stores file types without dots, lower-cased and once each, and refuses a size that is not above 0', async () => {
    const put = await send('PUT', '/api/tolvane/dlp/policies', {
      maxBytes: 524288,
      allowedExtensions: ['.PDF', 'pdf', ' docx ', '', '..Png'],
      scopeLevel: 6,
      scopeSubjectId: vm().id,
      scopeLabel: 'WS',
    });
    expect(put.status).toBe(200);
    const mine = (await send('GET', '/api/tolvane/dlp/policies')).body.find(
      (p: Json) => p.id === put.body.id,
    );
    expect(mine).toMatchObject({
      maxBytes: 524288,
      allowedExtensions: ['pdf', 'docx', 'png'],
      scopeLevel: 6,
      scopeLabel: 'WS',
    });
    for (const maxBytes of [0, -1, 1.5, '10'])
      expect(
        (
          await send('PUT', '/api/tolvane/dlp/policies', {
            maxBytes,
            allowedExtensions: ['pdf'],
            scopeLevel: 0,
          })
        ).body.field,
      ).toBe('maxBytes');
    expect(
      (
        await send('PUT', '/api/tolvane/dlp/policies', {
          maxBytes: 10,
          allowedExtensions: ['p df'],
          scopeLevel: 0,
        })
      ).body.field,
    ).toBe('allowedExtensions');
    expect(lastAudit('TolvaneSettingsChanged').metadata).toMatchObject({
      setting: 'FileTransfer',
      maxBytes: 524288,
    });
  });

  it('parses GitHub URLs, refuses other sites, edits permissions and keeps unknown settings fields', async () => {
    const other = await send('POST', '/api/tolvane/github/resources', {
      url: 'https://gitlab.com/acme',
      scopeLevel: 0,
    });
    expect(other).toMatchObject({ status: 400, body: { field: 'url' } });
    const add = await send('POST', '/api/tolvane/github/resources', {
      url: 'https://github.com/Acme/widgets.git',
      scopeLevel: 0,
    });
    expect(add.body).toMatchObject({
      owner: 'Acme',
      repo: 'widgets',
      enabled: true,
      allowClone: true,
      allowPush: false,
      autoAllowNewRepos: false,
    });
    expect(
      (await send('POST', '/api/tolvane/github/resources', { url: 'github.com/acme/WIDGETS', scopeLevel: 0 }))
        .status,
    ).toBe(409);
    const presets = (await send('GET', '/api/tolvane/github/presets')).body;
    const maintainer = presets.find((p: Json) => p.key === 'maintainer');
    const perms = await send('PUT', `/api/tolvane/github/resources/${add.body.id}/permissions`, {
      ...maintainer.permissions,
      autoAllowNewRepos: true,
    });
    // A repository has no new repositories to allow.
    expect(perms.body).toMatchObject({ allowPush: true, allowActions: true, autoAllowNewRepos: false });
    expect((await send('POST', '/api/tolvane/github/resources/seed-defaults')).body.added).toBe(2);
    expect((await send('POST', '/api/tolvane/github/resources/seed-defaults')).body.added).toBe(0);

    const mode = (await send('GET', '/api/tolvane/github/settings')).body;
    const saved = await send('PUT', '/api/tolvane/github/settings', {
      ...mode,
      blockUnapprovedResources: true,
    });
    expect(saved.body).toMatchObject({ ...mode, blockUnapprovedResources: true });
    expect((await send('PUT', '/api/tolvane/github/settings', { ...mode, surprise: 1 })).body.field).toBe(
      'surprise',
    );
  });
});
