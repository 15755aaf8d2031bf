import { beforeAll, describe, expect, it } from 'vitest';
import { getJson, useTestServer, type Json } from '../testing/server.ts';
import { latestAudit, recordAudit } from './store.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin', 'adminNoRecordings', 'monitor']);
beforeAll(() => {
  recordAudit(server.ctx.db, {
    eventType: 'ConfigurationChanged',
    actorId: 'adm-super',
    result: 'Failed',
    metadata: { note: 'needle-7, with "quotes"' },
    at: new Date(Date.now() + 60_000),
  });
});

function exportCsv(token: string, query = ''): Promise<Response> {
  return fetch(`${server.url}/api/audit-events/export${query}`, {
    headers: { authorization: `Bearer ${token}` },
  });
}

describe('GET /api/audit-events', () => {
  it('pages the seeded history newest first, with sign-ins recorded', async () => {
    const first = await getJson(server, '/api/audit-events?page=1&pageSize=25', tokens.super!);
    expect(first.status).toBe(200);
    expect(first.body.items).toHaveLength(25);
    expect(first.body.totalCount).toBeGreaterThan(100);
    const times = first.body.items.map((e: Json) => e.utcTimestamp);
    expect([...times].sort().reverse()).toEqual(times);
    const logins = await getJson(
      server,
      '/api/audit-events?eventType=AdminLoginSucceeded&actorId=adm-monitor',
      tokens.super!,
    );
    expect(logins.body.totalCount).toBeGreaterThanOrEqual(1);
    expect(logins.body.items.every((e: Json) => e.actorId === 'adm-monitor')).toBe(true);
  });

  it('searches the metadata and refuses bad times', async () => {
    const hit = await getJson(server, '/api/audit-events?search=NEEDLE-7', tokens.monitor!);
    expect(hit.body.items.map((e: Json) => e.result)).toEqual(['Failed']);
    expect((await getJson(server, '/api/audit-events?toUtc=tomorrow', tokens.super!)).status).toBe(400);
    expect((await fetch(`${server.url}/api/audit-events`)).status).toBe(401);
  });
});

describe('GET /api/audit-events/export', () => {
  it('sends the filtered rows as CSV and audits the export', async () => {
    const res = await exportCsv(tokens.super!, '?search=needle-7');
    expect(res.status).toBe(200);
    expect(res.headers.get('content-type')).toMatch(/^text\/csv/);
    const lines = (await res.text()).trimEnd().split('\r\n');
    expect(lines).toHaveLength(2);
    expect(lines[1]).toContain(',ConfigurationChanged,adm-super,Mara Quill,,,,Failed,');
    expect(lines[1]).toContain('with \\""quotes');
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'ExportAction',
      actorId: 'adm-super',
      result: 'Success',
      metadata: { export: 'AuditEvents', rowCount: 1, search: 'needle-7' },
    });
  });

  it('lets an administrator with the export grant export, and refuses (and audits) one without', async () => {
    expect((await exportCsv(tokens.admin!)).status).toBe(200);
    const refused = await exportCsv(tokens.adminNoRecordings!);
    expect(refused.status).toBe(403);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'ExportAction',
      actorId: 'adm-admin-no-recordings',
      result: 'Denied',
    });
  });
});

describe('audit rows about machines', () => {
  it('shows an administrator the rows about no machine and about machines they may see, in the list and the export', async () => {
    const visible = new Set(
      (await getJson(server, '/api/vms?pageSize=100', tokens.admin!)).body.items.map((v: Json) => v.id),
    );
    const all = await getJson(server, '/api/audit-events?pageSize=500', tokens.super!);
    const outside = all.body.items.filter((e: Json) => e.vmId && !visible.has(e.vmId));
    expect(outside.length).toBeGreaterThan(0);

    const own = await getJson(server, '/api/audit-events?pageSize=500', tokens.admin!);
    expect(own.body.items.filter((e: Json) => e.vmId && !visible.has(e.vmId))).toEqual([]);
    expect(own.body.items.some((e: Json) => e.vmId && visible.has(e.vmId))).toBe(true);
    expect(own.body.items.some((e: Json) => e.vmId === null)).toBe(true);
    expect(own.body.totalCount).toBe(own.body.items.length);

    const foreign = outside[0].vmId as string;
    const asked = await getJson(server, `/api/audit-events?virtualMachineId=${foreign}`, tokens.admin!);
    expect(asked.body).toMatchObject({ items: [], totalCount: 0 });
    const csv = await (await exportCsv(tokens.admin!)).text();
    expect(csv).not.toContain(foreign);
  });

  it('exports only the machines whose grant allows exporting, though the list shows every machine in view', async () => {
    // Paul Hughes views Finance and Sales without export; an IT grant with export makes him an exporter.
    const granted = await fetch(`${server.url}/api/administrators/adm-admin-no-recordings/permissions`, {
      method: 'POST',
      headers: { authorization: `Bearer ${tokens.super}`, 'content-type': 'application/json' },
      body: JSON.stringify({ virtualMachineId: null, department: 'IT', canView: true, canExportLogs: true }),
    });
    expect(granted.status).toBeLessThan(300);
    const vms = (await getJson(server, '/api/vms?pageSize=100', tokens.adminNoRecordings!)).body
      .items as Json[];
    const viewOnly = vms.find((v) => v.department === 'Finance')!.id as string;
    const exportable = vms.find((v) => v.department === 'IT')!.id as string;
    for (const vmId of [viewOnly, exportable])
      recordAudit(server.ctx.db, { eventType: 'ConfigurationChanged', actorId: 'adm-super', vmId });

    const list = await getJson(server, '/api/audit-events?pageSize=500', tokens.adminNoRecordings!);
    const listed = new Set(list.body.items.map((e: Json) => e.vmId));
    expect(listed.has(viewOnly) && listed.has(exportable)).toBe(true);
    const res = await exportCsv(tokens.adminNoRecordings!);
    expect(res.status).toBe(200);
    const csv = await res.text();
    expect(csv).toContain(exportable);
    expect(csv).not.toContain(viewOnly);
  });
});

describe('GET /api/administrators', () => {
  it('lists administrators for a Super Administrator only', async () => {
    const { status, body } = await getJson(server, '/api/administrators', tokens.super!);
    expect(status).toBe(200);
    expect(body).toContainEqual(expect.objectContaining({ id: 'adm-super', displayName: 'Mara Quill' }));
    expect(body[0]).not.toHaveProperty('passwordHash');
    expect(Object.keys(body[0]).sort()).toEqual(
      ['displayName', 'email', 'id', 'lastLoginUtc', 'organizationId', 'role', 'status'].sort(),
    );
    expect((await getJson(server, '/api/administrators', tokens.admin!)).status).toBe(403);
  });
});
