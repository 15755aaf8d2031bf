// The web filter policies and the guard: the global lists (last write wins), a machine's lists with the
// version last read, organisation tokens sealed and never returned, approved accounts with warnings,
// the guard status, and who may change what.
import { describe, expect, it } from 'vitest';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { latestAudit } from '../audit/store.ts';
import { findVmByCode } from '../workstations/store.ts';
import { MACHINES } from '../seed/estate.ts';
import { EMPTY_LISTS, GLOBAL_SCOPE, sealedOrgToken } from './store.ts';

const { server, tokens, send } = useTestServer({}, ['super', 'admin', 'monitor']);

const vmId = (index: number): string =>
  findVmByCode(server.ctx.db, `VM-${String(index + 1).padStart(4, '0')}`)!.id;
const lastChange = (): Json =>
  latestAudit(server.ctx.db, 5).find((e) => e.eventType === 'ConfigurationChanged')?.metadata;
const LISTS = { ...EMPTY_LISTS, blockedDomains: ['example.com'], enforcementMode: 'Enforce' };

describe('global web filter policy', () => {
  it('saves the eight fields, trimmed, raising the version; audited by field', async () => {
    const before = (await getJson(server, '/api/web-filter-policies/global', tokens.super)).body;
    expect(before).toMatchObject({ version: 1, gitHubOrgTokenConfigured: false, enforcementMode: 'Audit' });
    expect(before.blockedDomains).toContain('tiktok.com');

    // The global filter reaches every organisation's machines: an administrator bound to one may not save it.
    expect((await send('PUT', '/api/web-filter-policies/global', tokens.admin, LISTS)).status).toBe(403);
    const saved = await send('PUT', '/api/web-filter-policies/global', tokens.super, {
      ...LISTS,
      blockedDomains: ['  example.com ', '', 'news.example'],
    });
    expect(saved.status).toBe(200);
    expect(saved.body).toMatchObject({
      version: 2,
      blockedDomains: ['example.com', 'news.example'],
      allowedDomains: [],
      enforcementMode: 'Enforce',
    });
    expect(lastChange()).toMatchObject({ setting: 'WebFilterPolicy', scope: 'Global', version: 2 });
    expect(lastChange().changed).toEqual(
      expect.arrayContaining(['blockedDomains', 'allowedDomains', 'enforcementMode']),
    );
  });

  it('refuses a malformed body and a Read-Only Monitor', async () => {
    const { lockdownDisableFirmwareBoot: _dropped, ...partial } = LISTS;
    const cases: [string, unknown][] = [
      ['missing flag', partial],
      ['unknown mode', { ...LISTS, enforcementMode: 'Block' }],
      ['not a list', { ...LISTS, blockedDomains: 'example.com' }],
      ['entry with a space', { ...LISTS, blockedDomains: ['exa mple.com'] }],
      ['control character', { ...LISTS, allowedDomains: ['a\u0007.com'] }],
      ['unknown field', { ...LISTS, version: 3 }],
    ];
    for (const [what, body] of cases)
      expect((await send('PUT', '/api/web-filter-policies/global', tokens.super, body)).status, what).toBe(
        400,
      );
    expect((await send('PUT', '/api/web-filter-policies/global', tokens.monitor, LISTS)).status).toBe(403);
  });
});

describe('GitHub organisation tokens', () => {
  it('are sealed at rest, never returned, audited without the token, and cleared', async () => {
    const secret = 'github_pat_11ABCDEFG0123456789_secretpart';
    const set = await send('PUT', '/api/web-filter-policies/global/github-org-token', tokens.super, {
      token: `  ${secret} `,
    });
    expect(set.status).toBe(200);
    expect(set.body.gitHubOrgTokenConfigured).toBe(true);
    expect(Date.parse(set.body.gitHubOrgTokenUpdatedUtc)).not.toBeNaN();
    const read = await getJson(server, '/api/web-filter-policies/global', tokens.super);
    for (const answer of [set.body, read.body]) expect(JSON.stringify(answer)).not.toContain('secretpart');

    const sealed = sealedOrgToken(server.ctx.db, GLOBAL_SCOPE)!;
    expect(sealed).not.toContain('secretpart');
    expect(server.ctx.secrets.open(sealed)).toBe(secret);
    expect(JSON.stringify(lastChange())).not.toContain('secretpart');
    expect(lastChange()).toMatchObject({ setting: 'GitHubOrgToken', action: 'Set' });

    const cleared = await send('DELETE', '/api/web-filter-policies/global/github-org-token', tokens.super);
    expect(cleared.body).toMatchObject({ gitHubOrgTokenConfigured: false, gitHubOrgTokenUpdatedUtc: null });
    expect(sealedOrgToken(server.ctx.db, GLOBAL_SCOPE)).toBeUndefined();
  });

  it('refuse a blank token, and the global one to anyone but a Super Administrator', async () => {
    const url = '/api/web-filter-policies/global/github-org-token';
    expect((await send('PUT', url, tokens.super, { token: '   ' })).status).toBe(400);
    expect((await send('PUT', url, tokens.admin, { token: 'github_pat_x' })).status).toBe(403);
    expect((await send('DELETE', url, tokens.admin)).status).toBe(403);
  });

  it("a machine's token is its own", async () => {
    const id = vmId(3);
    const url = `/api/web-filter-policies/vm/${id}/github-org-token`;
    expect((await send('PUT', url, tokens.super, { token: 'github_pat_machine' })).body).toMatchObject({
      gitHubOrgTokenConfigured: true,
    });
    expect(server.ctx.secrets.open(sealedOrgToken(server.ctx.db, id)!)).toBe('github_pat_machine');
    expect(
      (await getJson(server, `/api/web-filter-policies/vm/${vmId(4)}`, tokens.super)).body,
    ).toMatchObject({ gitHubOrgTokenConfigured: false });
  });
});

describe("a machine's web filter policy", () => {
  it('follows the global lists at version 0, is created with 0, then needs the version last read', async () => {
    const id = vmId(5);
    const url = `/api/web-filter-policies/vm/${id}`;
    const global = (await getJson(server, '/api/web-filter-policies/global', tokens.super)).body;
    const following = (await getJson(server, url, tokens.super)).body;
    expect(following).toMatchObject({ version: 0, blockedDomains: global.blockedDomains });

    expect((await send('PUT', url, tokens.super, { ...LISTS, version: 1 })).status).toBe(409);
    const created = await send('PUT', url, tokens.super, { ...LISTS, version: 0 });
    expect(created.body).toMatchObject({ version: 1, blockedDomains: ['example.com'] });
    expect(lastChange()).toMatchObject({ scope: 'Vm', override: 'Created', version: 1 });

    const stale = await send('PUT', url, tokens.super, { ...LISTS, blockedDomains: [], version: 0 });
    expect(stale).toMatchObject({ status: 409, body: { code: 'stale_version' } });
    expect((await send('PUT', url, tokens.super, { ...LISTS, version: 1 })).body.version).toBe(2);
    // The global policy is untouched by a machine's save.
    expect((await getJson(server, '/api/web-filter-policies/global', tokens.super)).body.version).toBe(
      global.version,
    );
  });

  it('takes the data permission to change, and hides machines the administrator cannot see', async () => {
    // Nina Alvarez sees Engineering machines but lacks ManageGitHubGuard.
    const seen = vmId(0);
    const read = await getJson(server, `/api/web-filter-policies/vm/${seen}`, tokens.admin);
    expect(read.status).toBe(200);
    for (const [method, path, body] of [
      ['PUT', '', { ...LISTS, version: read.body.version }],
      ['PUT', '/github-org-token', { token: 'github_pat_x' }],
      ['DELETE', '/github-org-token', undefined],
      ['PUT', '/github-accounts', { logins: [], version: 1 }],
    ] as const) {
      const answer = await send(method, `/api/web-filter-policies/vm/${seen}${path}`, tokens.admin, body);
      expect(answer.status, `${method} ${path}`).toBe(403);
    }
    const hidden = MACHINES.findIndex((m) => m.department === 'Finance');
    expect((await getJson(server, `/api/web-filter-policies/vm/${vmId(hidden)}`, tokens.admin)).status).toBe(
      404,
    );
    expect((await getJson(server, `/api/guard-status/${vmId(hidden)}`, tokens.admin)).status).toBe(404);
  });
});

describe('approved GitHub accounts', () => {
  it('stores normalised names once each, warns of unknown and malformed ones, and checks the version', async () => {
    const id = vmId(6);
    const url = `/api/web-filter-policies/vm/${id}/github-accounts`;
    expect((await getJson(server, url, tokens.super)).body).toEqual({ logins: [], version: 0 });

    const saved = await send('PUT', url, tokens.super, {
      logins: ['@OctoCat', 'octocat', 'no-such-person-x', 'bad--name', 'a'.repeat(40)],
      version: 0,
    });
    expect(saved.status).toBe(200);
    expect(saved.body.accounts).toEqual({ logins: ['octocat', 'no-such-person-x'], version: 1 });
    expect(saved.body.warnings).toEqual([
      '"bad--name" is not a valid GitHub username and was left out.',
      `"${'a'.repeat(40)}" is not a valid GitHub username and was left out.`,
      'No GitHub account named "no-such-person-x" was found. It is approved anyway; check the spelling.',
    ]);
    expect(lastChange()).toMatchObject({
      setting: 'ApprovedGitHubAccounts',
      added: ['octocat', 'no-such-person-x'],
    });

    expect((await send('PUT', url, tokens.super, { logins: [], version: 0 })).status).toBe(409);
    expect((await send('PUT', url, tokens.super, { logins: 'octocat', version: 1 })).status).toBe(400);
  });
});

describe('guard status', () => {
  it('lists the machines that reported; one that did not answers 404', async () => {
    const all = (await getJson(server, '/api/guard-status', tokens.super)).body as Json[];
    const silent = vmId(MACHINES.length - 1);
    expect(all.map((s) => s.virtualMachineId)).not.toContain(silent);
    expect(all).toHaveLength(MACHINES.length - 2);
    expect((await getJson(server, `/api/guard-status/${silent}`, tokens.super)).status).toBe(404);

    const offline = MACHINES.findIndex((m) => m.status === 'Offline');
    const outdated = MACHINES.findIndex((m) => m.status === 'UpdateRequired');
    const stopped = MACHINES.findIndex((m) => m.status === 'AgentStopped');
    const at = (i: number): Json => all.find((s) => s.virtualMachineId === vmId(i));
    expect(at(offline).isStale).toBe(true);
    expect(at(outdated).approvedGitHubLoginCount).toBeNull();
    expect(at(stopped).guardServiceState).toBe('NotInstalled');
    // A current guard reports the length of its machine's approved list.
    expect(at(0).approvedGitHubLoginCount).toBe(1);
  });
});
