// The filter's catalog, rules, events and settings as an administrator meets them through the API.
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { getJson, type Json } from '../testing/server.ts';
import { seedDefaultCatalog } from './catalog-store.ts';
import { insertEvent, sweepEvents } from './events-store.ts';
import { useTolvaneServer } from './testing.ts';

const { server, tokens, send, lastAudit, enrolledVms: vms } = useTolvaneServer();

const services = async (vmId = ''): Promise<Json[]> =>
  (await getJson(server, `/api/tolvane/catalog/services${vmId ? `?vmId=${vmId}` : ''}`, tokens.super)).body;
const find = (list: Json[], key: string): Json => list.find((s) => s.key === key);

// The data permissions guard each route before its body is read, so one empty body serves every change.
describe('Tolvane permissions', () => {
  it.each([
    ['GET', '/api/tolvane/catalog/services', 'adminNoRecordings', 403],
    ['GET', '/api/tolvane/catalog/services', 'admin', 200],
    ['PUT', '/api/tolvane/catalog/rules', 'admin', 403],
    ['POST', '/api/tolvane/catalog/seed-defaults', 'admin', 403],
    ['GET', '/api/tolvane/events', 'adminNoRecordings', 403],
    ['GET', '/api/tolvane/events', 'admin', 200],
    ['GET', '/api/tolvane/settings/retention', 'admin', 200],
    ['PUT', '/api/tolvane/settings/retention', 'admin', 403],
    ['GET', '/api/tolvane/lists/deny', 'admin', 200],
    ['POST', '/api/tolvane/lists/deny', 'admin', 403],
    ['POST', '/api/tolvane/lists/allow/import', 'admin', 403],
    ['GET', '/api/tolvane/lists/deny', 'adminNoRecordings', 403],
    ['POST', '/api/tolvane/policies', 'admin', 403],
    ['GET', '/api/tolvane/policies', 'admin', 200],
    ['PUT', '/api/tolvane/google-workspace/policies', 'admin', 403],
    ['PUT', '/api/tolvane/dlp/policies', 'admin', 403],
    ['PUT', '/api/tolvane/github/settings', 'admin', 403],
    ['GET', '/api/tolvane/github/settings', 'admin', 200],
  ] as const)('%s %s as %s answers %i', async (method, path, who, status) => {
    expect((await send(method, path, tokens[who], method === 'GET' ? undefined : {})).status).toBe(status);
  });
});

describe('the catalog and its rules', () => {
  it('a machine rule changes that machine only, explains itself and marks the conflict', async () => {
    const [one, other] = vms();
    // Seeded: File Sharing is blocked for everyone.
    expect(find(await services(), 'dropbox').effective).toMatchObject({ blocked: true, hasConflict: false });
    const put = await send('PUT', '/api/tolvane/catalog/rules', tokens.super, {
      targetKind: 'Service',
      targetKey: 'dropbox',
      action: 'Allow',
      scopeLevel: 6,
      scopeSubjectId: one!.id,
      scopeLabel: `${one!.employee_name} · ${one!.name}`,
    });
    expect(put.status).toBe(204);

    const mine = find(await services(one!.id), 'dropbox');
    expect(mine.effective.blocked).toBe(false);
    expect(mine.effective.hasConflict).toBe(true);
    expect(mine.effective.explanation).toMatch(/machine/);
    expect(find(await services(other!.id), 'dropbox').effective).toMatchObject({
      blocked: true,
      hasConflict: false,
    });
    const org = find(await services(), 'dropbox');
    expect(org.effective).toMatchObject({ blocked: true, hasConflict: true });
    const rule = org.rules.find((r: Json) => r.scopeLevel === 6);
    expect(rule).toMatchObject({
      action: 'Allow',
      scopeSubjectId: one!.id,
      scopeLabel: `${one!.employee_name} · ${one!.name}`,
    });
    expect(lastAudit('TolvaneServiceRuleSet').metadata).toMatchObject({
      targetKey: 'dropbox',
      action: 'Allow',
    });

    // Setting it again changes nothing and is not audited; flipping it is an update.
    const before = latestAudit(server.ctx.db, 1)[0]!.id;
    await send('PUT', '/api/tolvane/catalog/rules', tokens.super, {
      targetKind: 'Service',
      targetKey: 'dropbox',
      action: 'Allow',
      scopeLevel: 6,
      scopeSubjectId: one!.id,
      scopeLabel: `${one!.employee_name} · ${one!.name}`,
    });
    expect(latestAudit(server.ctx.db, 1)[0]!.id).toBe(before);

    expect((await send('DELETE', `/api/tolvane/catalog/rules/${rule.id}`, tokens.super)).status).toBe(204);
    expect(find(await services(one!.id), 'dropbox').effective.blocked).toBe(true);
    expect(lastAudit('TolvaneServiceRuleRemoved').metadata).toMatchObject({ ruleId: rule.id });
    expect((await send('DELETE', `/api/tolvane/catalog/rules/${rule.id}`, tokens.super)).status).toBe(404);
  });

  it('a category rule decides for its services unless a service rule says otherwise', async () => {
    const put = await send('PUT', '/api/tolvane/catalog/rules', tokens.super, {
      targetKind: 'Category',
      targetKey: 'streaming',
      action: 'Block',
      scopeLevel: 0,
    });
    expect(put.status).toBe(204);
    const list = await services();
    expect(find(list, 'netflix').effective.explanation).toMatch(/Video Streaming/);
    expect(find(list, 'netflix').effective.blocked).toBe(true);
    const cats = (await getJson(server, '/api/tolvane/catalog/categories', tokens.super)).body as Json[];
    expect(find(cats, 'streaming')).toMatchObject({ serviceCount: 4, effective: { blocked: true } });
    // Box is allowed by its own organisation rule inside blocked File Sharing.
    expect(find(list, 'box-personal').effective).toMatchObject({ blocked: false, hasConflict: true });
  });

  it.each([
    ['an unknown kind', { targetKind: 'Domain', targetKey: 'x', action: 'Block', scopeLevel: 0 }, 400],
    [
      'an unknown action',
      { targetKind: 'Service', targetKey: 'dropbox', action: 'Maybe', scopeLevel: 0 },
      400,
    ],
    [
      'an employee scope',
      { targetKind: 'Service', targetKey: 'dropbox', action: 'Block', scopeLevel: 4, scopeSubjectId: 'e' },
      400,
    ],
    [
      'a machine scope without a machine',
      { targetKind: 'Service', targetKey: 'dropbox', action: 'Block', scopeLevel: 6 },
      400,
    ],
    [
      'an unknown machine',
      { targetKind: 'Service', targetKey: 'dropbox', action: 'Block', scopeLevel: 6, scopeSubjectId: 'nope' },
      404,
    ],
    ['an unknown service', { targetKind: 'Service', targetKey: 'nope', action: 'Block', scopeLevel: 0 }, 404],
  ])('refuses a rule with %s', async (_name, body, status) => {
    expect((await send('PUT', '/api/tolvane/catalog/rules', tokens.super, body)).status).toBe(status);
  });

  it('bulk applies what it can and lists the rest', async () => {
    const res = await send('PUT', '/api/tolvane/catalog/rules/bulk', tokens.super, {
      targetKind: 'Service',
      targetKeys: ['youtube', 'spotify', 'nope', 'youtube'],
      action: 'Allow',
      scopeLevel: 0,
    });
    expect(res.body).toEqual({
      applied: 2,
      errors: [{ key: 'nope', message: 'No such service in the catalog.' }],
    });
    const list = await services();
    expect(find(list, 'youtube').effective.blocked).toBe(false);
    expect(find(list, 'spotify').effective.blocked).toBe(false);
  });

  it('seeding adds only what is missing', async () => {
    expect((await send('POST', '/api/tolvane/catalog/seed-defaults', tokens.super)).body).toEqual({
      servicesAdded: 0,
      categoriesAdded: 0,
    });
    server.ctx.db.prepare("DELETE FROM tolvane_services WHERE key = 'tiktok'").run();
    expect(seedDefaultCatalog(server.ctx.db, new Date())).toEqual({ servicesAdded: 1, categoriesAdded: 0 });
    expect(lastAudit('TolvaneCatalogSeeded').metadata).toEqual({ servicesAdded: 0, categoriesAdded: 0 });
  });

  it('custom services and categories: added, searched, removed by their encoded key', async () => {
    expect(
      (await send('POST', '/api/tolvane/catalog/categories', tokens.super, { name: 'Design Tools' })).status,
    ).toBe(201);
    expect(
      (await send('POST', '/api/tolvane/catalog/categories', tokens.super, { name: 'design tools' })).status,
    ).toBe(409);
    const cats = (await getJson(server, '/api/tolvane/catalog/categories', tokens.super)).body as Json[];
    const mine = cats.find((c) => c.name === 'Design Tools');
    expect(mine).toMatchObject({ isCustom: true, serviceCount: 0 });

    const bad = await send('PUT', '/api/tolvane/catalog/services', tokens.super, {
      name: 'Fígma Büro',
      categoryKey: mine.key,
      domains: ['figma.com', 'not a domain'],
      risk: 'Low',
    });
    expect(bad.status).toBe(400);
    const added = await send('PUT', '/api/tolvane/catalog/services', tokens.super, {
      name: 'Fígma Büro',
      categoryKey: mine.key,
      domains: [' Figma.com ', 'figma.com', 'figmausercontent.com'],
      risk: 'Medium',
    });
    expect(added.status).toBe(201);
    const hit = (await getJson(server, '/api/tolvane/catalog/services?q=FIGMAUSER', tokens.super))
      .body as Json[];
    expect(hit.map((s) => s.name)).toEqual(['Fígma Büro']);
    expect(hit[0]).toMatchObject({
      isCustom: true,
      domains: ['figma.com', 'figmausercontent.com'],
      categoryName: 'Design Tools',
    });
    expect(lastAudit('TolvaneServiceAdded').metadata.name).toBe('Fígma Büro');

    expect(
      (
        await send('PUT', '/api/tolvane/catalog/services', tokens.super, {
          name: 'Dropbox',
          categoryKey: mine.key,
          domains: ['example.com'],
          risk: 'Low',
        })
      ).status,
    ).toBe(409);
    expect((await send('DELETE', '/api/tolvane/catalog/services/dropbox', tokens.super)).status).toBe(409);
    const removed = await send(
      'DELETE',
      `/api/tolvane/catalog/services/${encodeURIComponent(hit[0].key)}`,
      tokens.super,
    );
    expect(removed.status).toBe(204);
    expect(find(await services(), hit[0].key)).toBeUndefined();
    expect(lastAudit('TolvaneServiceRemoved').metadata.key).toBe(hit[0].key);
  });
});

describe('events and settings', () => {
  it('pages and filters the events and summarises the last 24 hours', async () => {
    const vm = vms()[0]!;
    const now = server.ctx.sim.clock.now();
    server.ctx.db.prepare('DELETE FROM tolvane_events').run();
    for (let i = 0; i < 51; i++) {
      insertEvent(server.ctx.db, {
        occurredUtc: new Date(now.getTime() - (i + 1) * 60_000).toISOString(),
        vmId: vm.id,
        employeeName: vm.employee_name,
        line: `blocked-${i}.example.com blocked`,
        reason: null,
        result: 'Blocked',
        kind: 'DnsQuery',
        severity: i % 2 ? 'High' : 'Low',
        domain: i < 40 ? 'top.example.com' : `blocked-${i}.example.com`,
        securityViolationId: null,
      });
    }
    insertEvent(server.ctx.db, {
      occurredUtc: new Date(now.getTime() - 2 * 86_400_000).toISOString(),
      vmId: vm.id,
      employeeName: null,
      line: 'old',
      reason: null,
      result: 'Allowed',
      kind: 'WebRequest',
      severity: 'Informational',
      domain: 'old.example.com',
      securityViolationId: null,
    });
    const first = (await getJson(server, '/api/tolvane/events?pageSize=50', tokens.admin)).body;
    expect(first.totalCount).toBe(52);
    expect(first.items).toHaveLength(50);
    expect(
      (await getJson(server, '/api/tolvane/events?page=2&pageSize=50', tokens.admin)).body.items,
    ).toHaveLength(2);
    const high = (
      await getJson(server, `/api/tolvane/events?vmId=${vm.id}&minSeverity=High&result=Blocked`, tokens.admin)
    ).body;
    expect(high.totalCount).toBe(25);
    expect((await getJson(server, '/api/tolvane/events?q=blocked-7.', tokens.admin)).body.totalCount).toBe(1);
    expect((await getJson(server, '/api/tolvane/events?kind=Nope', tokens.admin)).status).toBe(400);
    expect((await getJson(server, '/api/tolvane/events?q=%25', tokens.admin)).body.totalCount).toBe(0);

    const summary = (await getJson(server, '/api/tolvane/events/summary', tokens.admin)).body;
    expect(summary).toMatchObject({ total: 51, blocked: 51, alerted: 0, allowed: 0 });
    expect(summary.topBlockedDomains[0]).toEqual({ domain: 'top.example.com', count: 40 });

    // A retention of 7 days keeps all of these; nothing younger is swept.
    expect(sweepEvents(server.ctx.db, now)).toBe(0);
  });

  it('retention: bounds checked, lowered and audited, and the sweep follows it', async () => {
    for (const days of [6, 366, 30.5, '30']) {
      expect((await send('PUT', '/api/tolvane/settings/retention', tokens.super, { days })).status).toBe(400);
    }
    expect((await send('PUT', '/api/tolvane/settings/retention', tokens.super, { days: 7 })).status).toBe(
      204,
    );
    expect((await getJson(server, '/api/tolvane/settings/retention', tokens.admin)).body).toMatchObject({
      days: 7,
      min: 7,
      max: 365,
    });
    expect(lastAudit('TolvaneSettingsChanged').metadata).toEqual({
      setting: 'EventRetention',
      from: 30,
      to: 7,
    });
    const later = new Date(server.ctx.sim.clock.now().getTime() + 7 * 86_400_000);
    expect(sweepEvents(server.ctx.db, later)).toBeGreaterThan(0);
  });

  it('severity policy: known types only, the answer is the stored policy', async () => {
    const policy = (await getJson(server, '/api/tolvane/settings/severity', tokens.admin)).body;
    expect(policy.byIncident.DnsBlockedDomain).toBe('Low');
    const saved = await send('PUT', '/api/tolvane/settings/severity', tokens.super, {
      notifyAtOrAbove: 'Medium',
      byIncident: { ...policy.byIncident, DnsBlockedDomain: 'High' },
    });
    expect(saved.body).toMatchObject({ notifyAtOrAbove: 'Medium', byIncident: { DnsBlockedDomain: 'High' } });
    expect(lastAudit('TolvaneSettingsChanged').metadata.changed).toEqual({
      DnsBlockedDomain: { from: 'Low', to: 'High' },
    });
    for (const body of [
      { notifyAtOrAbove: 'Severe' },
      { notifyAtOrAbove: 'Low', byIncident: { Invented: 'Low' } },
      { notifyAtOrAbove: 'Low', byIncident: { DnsBlockedDomain: 'Huge' } },
    ]) {
      expect((await send('PUT', '/api/tolvane/settings/severity', tokens.super, body)).status).toBe(400);
    }
  });
});
