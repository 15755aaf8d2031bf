import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { getJson, postJson, useTestServer, type Json } from '../testing/server.ts';
import { vmIdByCode } from '../workstations/store.ts';
import { sealedUninstallPassword } from './store.ts';

const { server, tokens, send: call } = useTestServer({}, ['super', 'admin', 'monitor']);

const vm = (code = 'VM-0001'): string => vmIdByCode(server.ctx.db, code)!;

async function auditTypes(vmId: string): Promise<string[]> {
  const { body } = await getJson(
    server,
    `/api/audit-events?virtualMachineId=${vmId}&pageSize=50`,
    tokens.super,
  );
  return body.items.map((e: Json) => e.eventType);
}

describe('uninstall password', () => {
  it('is set, read back, changed and cleared by a Super Administrator, sealed at rest and audited', async () => {
    const id = vm();
    const path = `/api/vms/${id}/uninstall-password`;
    expect((await call('GET', path, tokens.super)).body).toEqual({ uninstallPassword: null });
    expect((await call('PUT', path, tokens.super, { password: '  s3cret-pw  ' })).status).toBe(204);
    expect((await call('GET', path, tokens.super)).body).toEqual({ uninstallPassword: 's3cret-pw' });
    const stored = sealedUninstallPassword(server.ctx.db, id)!;
    expect(stored).not.toContain('s3cret-pw');
    expect((await call('PUT', path, tokens.super, { password: null })).status).toBe(204);
    expect((await call('GET', path, tokens.super)).body).toEqual({ uninstallPassword: null });
    expect(await auditTypes(id)).toEqual(
      expect.arrayContaining(['UninstallPasswordChanged', 'UninstallPasswordCleared']),
    );
  });

  it.each([
    [{ password: '  abcde ' }, 400],
    [{ password: 42 }, 400],
    [{}, 400],
    [{ password: 'abc\u0000def' }, 400],
  ])('refuses %j', async (body, status) => {
    expect((await call('PUT', `/api/vms/${vm()}/uninstall-password`, tokens.super, body)).status).toBe(
      status,
    );
  });

  it('is for Super Administrators only', async () => {
    expect((await call('GET', `/api/vms/${vm()}/uninstall-password`, tokens.admin)).status).toBe(403);
    expect(
      (await call('PUT', `/api/vms/${vm()}/uninstall-password`, tokens.admin, { password: 'abcdefg' }))
        .status,
    ).toBe(403);
  });

  it('a seal moved to another machine does not open', async () => {
    const a = vm('VM-0001');
    const b = vm('VM-0002');
    await call('PUT', `/api/vms/${a}/uninstall-password`, tokens.super, { password: 'moved-secret' });
    server.ctx.db
      .prepare('INSERT OR REPLACE INTO uninstall_passwords (vm_id, sealed, updated_utc) VALUES (?, ?, ?)')
      .run(b, sealedUninstallPassword(server.ctx.db, a), new Date().toISOString());
    expect((await call('GET', `/api/vms/${b}/uninstall-password`, tokens.super)).status).toBe(500);
  });
});

describe('enrollment tokens', () => {
  it('are redeemed once, for their own machine, before they expire', async () => {
    const id = vm('VM-0003');
    const issued = await call('POST', `/api/vms/${id}/enrollment-tokens`, tokens.super);
    expect(issued.status).toBe(200);
    const expires = Date.parse(issued.body.expiresUtc);
    expect(expires - Date.now()).toBeGreaterThan(50 * 60_000);
    const redeem = (virtualMachineId: string, enrollmentToken: string) =>
      postJson(`${server.url}/api/agents/enroll`, { virtualMachineId, enrollmentToken });

    expect((await redeem(vm('VM-0004'), issued.body.token)).status).toBe(401); // another machine
    const first = await redeem(id, issued.body.token);
    expect(first.status).toBe(200);
    expect(((await first.json()) as Json).agentToken).toMatch(/^agt_/);
    expect((await redeem(id, issued.body.token)).status).toBe(401); // spent

    const lapsed = await call('POST', `/api/vms/${id}/enrollment-tokens`, tokens.super);
    server.ctx.db
      .prepare('UPDATE enrollment_tokens SET expires_utc = ? WHERE used_utc IS NULL')
      .run(new Date(Date.now() - 1000).toISOString());
    expect((await redeem(id, lapsed.body.token)).status).toBe(401);
    expect(await auditTypes(id)).toEqual(expect.arrayContaining(['EnrollmentTokenIssued', 'AgentEnrolled']));
  });

  it('are refused outside the Virtual Machines section (a Super Administrator section)', async () => {
    for (const token of [tokens.monitor, tokens.admin])
      expect((await call('POST', `/api/vms/${vm()}/enrollment-tokens`, token)).status).toBe(403);
  });
});

describe('device certificates', () => {
  it('issues a PKCS #12 file that opens with its password only, lists it, and revokes it once', async () => {
    const id = vm('VM-0002');
    const issued = await call('POST', `/api/vms/${id}/certificates`, tokens.super);
    expect(issued.status).toBe(200);
    const { pfxBase64, exportPassword, thumbprint } = issued.body;
    expect(exportPassword.length).toBeGreaterThanOrEqual(20);

    const dir = mkdtempSync(join(tmpdir(), 'pfx-test-'));
    try {
      const file = join(dir, 'agent.pfx');
      writeFileSync(file, Buffer.from(pfxBase64, 'base64'));
      const open = (password: string): string =>
        execFileSync('openssl', ['pkcs12', '-in', file, '-nodes', '-passin', 'env:PFX_PW'], {
          env: { ...process.env, PFX_PW: password },
          stdio: ['ignore', 'pipe', 'ignore'],
        }).toString();
      const pem = open(exportPassword);
      expect(pem).toContain('BEGIN CERTIFICATE');
      expect(pem).toContain('PRIVATE KEY');
      expect(() => open('wrong-password')).toThrow();
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }

    expect((await call('GET', `/api/vms/${id}/certificates`, tokens.monitor)).status).toBe(403);
    const list = await call('GET', `/api/vms/${id}/certificates`, tokens.super);
    expect(list.body).toEqual([
      expect.objectContaining({ id: issued.body.id, thumbprint, status: 'Active' }),
    ]);
    expect(thumbprint).toMatch(/^[0-9A-F]{40}$/);
    expect(JSON.stringify(list.body)).not.toContain(exportPassword);

    expect(
      (await call('POST', `/api/vms/certificates/${issued.body.id}/revoke`, tokens.monitor)).status,
    ).toBe(403);
    const revoked = await call('POST', `/api/vms/certificates/${issued.body.id}/revoke`, tokens.super);
    expect(revoked.body.status).toBe('Revoked');
    await call('POST', `/api/vms/certificates/${issued.body.id}/revoke`, tokens.super);
    const types = await auditTypes(id);
    expect(types.filter((t) => t === 'DeviceCertificateRevoked')).toHaveLength(1);
    expect(types).toContain('DeviceCertificateIssued');
  });

  it('answers 404 for an unknown certificate or machine', async () => {
    expect((await call('POST', '/api/vms/certificates/nope/revoke', tokens.super)).status).toBe(404);
    expect((await call('GET', '/api/vms/nope/certificates', tokens.super)).status).toBe(404);
  });
});

describe('disconnect', () => {
  it('turns the machine Offline, is audited, and is for Super Administrators only', async () => {
    const id = vm('VM-0001');
    expect((await call('POST', `/api/vms/${id}/disconnect`, tokens.admin)).status).toBe(403);
    const res = await call('POST', `/api/vms/${id}/disconnect`, tokens.super);
    expect([res.status, res.body]).toEqual([200, { id, status: 'Offline' }]);
    const list = await getJson(server, '/api/vms?page=1&pageSize=100', tokens.super);
    expect(list.body.items.find((v: Json) => v.id === id).status).toBe('Offline');
    expect(await auditTypes(id)).toContain('VmDisconnected');
  });
});
