import { randomUUID } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { latestAudit } from '../audit/store.ts';
import { addMessage } from '../messages/store.ts';
import { allVms } from '../workstations/store.ts';
import { PASSWORD, json, postJson, useTestServer, type Json } from '../testing/server.ts';
import { insertEmployee, type EmployeeStatus } from './store.ts';

const { server, tokens } = useTestServer({}, ['super', 'admin', 'monitor']);

const asAdmin = (token: string, method: string, path: string, body?: object): Promise<Response> =>
  fetch(`${server.url}${path}`, {
    method,
    headers: {
      authorization: `Bearer ${token}`,
      ...(body ? { 'content-type': 'application/json' } : {}),
    },
    body: body ? JSON.stringify(body) : undefined,
  });
const employeeCall = (token: string, path: string): Promise<Response> =>
  fetch(`${server.url}${path}`, { headers: { authorization: `Bearer ${token}` } });
const login = (email: string, password: string): Promise<Response> =>
  postJson(`${server.url}/api/employee/auth/login`, { email, password });

/** An account in the given state; machine rules are tested on their own, so it holds none. */
function accountIn(status: EmployeeStatus): string {
  const id = randomUUID();
  insertEmployee(server.ctx.db, {
    id,
    email: `${id}@orvalis.test`,
    displayName: 'Test Person',
    passwordHash: 'unusable',
    status,
    mustChangePassword: false,
    virtualMachineId: null,
    jobTitle: '',
  });
  return id;
}

function freeMachine(): string {
  const taken = new Set(
    (
      server.ctx.db
        .prepare(
          "SELECT virtual_machine_id AS v FROM employee_accounts WHERE status IN ('Active', 'PendingApproval')",
        )
        .all() as { v: string }[]
    ).map((r) => r.v),
  );
  return allVms(server.ctx.db).find((v) => !taken.has(v.id))!.id;
}

describe('account actions by state and role', () => {
  const STATES: EmployeeStatus[] = ['PendingApproval', 'Active', 'Disabled', 'Rejected'];
  // Which state each action is for, and the state it leaves behind.
  const ACTIONS: [string, EmployeeStatus, EmployeeStatus][] = [
    ['approve', 'PendingApproval', 'Active'],
    ['reject', 'PendingApproval', 'Rejected'],
    ['disable', 'Active', 'Disabled'],
    ['generate-password', 'Active', 'Active'],
    ['reset-password', 'Active', 'Active'],
  ];
  const cases = ACTIONS.flatMap(([action, from, to]) =>
    STATES.map((state) => ({ action, state, ok: state === from, to })),
  );

  it.each(cases)('a Super Administrator may $action an account that is $state: $ok', async (c) => {
    const id = accountIn(c.state);
    const res = await asAdmin(tokens.super, 'POST', `/api/employee-accounts/${id}/${c.action}`);
    expect(res.status).toBe(c.ok ? 200 : 409);
    const body = await json(res);
    if (!c.ok) {
      expect(body.code).toBe('invalid_state');
      return;
    }
    const record = c.action === 'generate-password' ? body.employee : body;
    expect(record).toMatchObject({ id, status: c.to });
  });

  it.each([
    ['admin', 'POST', 'approve'],
    ['admin', 'POST', 'disable'],
    ['monitor', 'POST', 'generate-password'],
    ['admin', 'DELETE', ''],
  ] as const)('%s may not %s %s an account', async (who, method, action) => {
    const id = accountIn(action === 'approve' ? 'PendingApproval' : 'Active');
    const res = await asAdmin(
      tokens[who],
      method,
      `/api/employee-accounts/${id}${action ? `/${action}` : ''}`,
    );
    expect(res.status).toBe(403);
    expect(server.ctx.db.prepare('SELECT status FROM employee_accounts WHERE id = ?').get(id)).toBeDefined();
  });

  it('lists the accounts for administrators but not for read-only monitors', async () => {
    expect((await asAdmin(tokens.monitor, 'GET', '/api/employee-accounts')).status).toBe(403);
    const all: Json[] = await json(asAdmin(tokens.super, 'GET', '/api/employee-accounts'));
    expect(all.map((a) => a.email)).toContain('samuel.adeyemi@orvalis.test');
    expect(all[0]).not.toHaveProperty('passwordHash');
    const seen: Json[] = await json(asAdmin(tokens.admin, 'GET', '/api/employee-accounts'));
    // The administrator sees the accounts on machines of their departments only.
    expect(seen.length).toBeGreaterThan(0);
    expect(seen.length).toBeLessThan(all.length);
  });
});

describe('creating an account and handing over passwords', () => {
  it('creates an active account whose temporary password works once and must then be changed', async () => {
    const vm = freeMachine();
    const res = await asAdmin(tokens.super, 'POST', '/api/employee-accounts', {
      email: 'Fresh.Start@orvalis.test',
      displayName: '  Fresh Start ',
      virtualMachineId: vm,
    });
    expect(res.status).toBe(201);
    const { employee, temporaryPassword } = await json(res);
    expect(employee).toMatchObject({
      email: 'fresh.start@orvalis.test',
      displayName: 'Fresh Start',
      status: 'Active',
      mustChangePassword: true,
      virtualMachineId: vm,
    });
    expect(temporaryPassword).toMatch(/^[A-Za-z0-9]{16}$/);
    const stored = server.ctx.db
      .prepare('SELECT password_hash FROM employee_accounts WHERE id = ?')
      .get(employee.id) as { password_hash: string };
    expect(stored.password_hash).not.toContain(temporaryPassword);

    const signedIn = await json(login(employee.email, temporaryPassword));
    expect(signedIn.employee.mustChangePassword).toBe(true);
    // The own profile answers; a workspace call waits for the new password.
    expect((await employeeCall(signedIn.accessToken, '/api/employee/me')).status).toBe(200);
    const blocked = await employeeCall(signedIn.accessToken, '/api/employee/messages');
    expect(blocked.status).toBe(403);
    expect((await json(blocked)).code).toBe('password_change_required');

    // A new temporary password replaces the old one and ends the session that used it.
    const again = await json(
      asAdmin(tokens.super, 'POST', `/api/employee-accounts/${employee.id}/generate-password`),
    );
    expect(again.temporaryPassword).not.toBe(temporaryPassword);
    expect((await login(employee.email, temporaryPassword)).status).toBe(401);
    expect((await employeeCall(signedIn.accessToken, '/api/employee/me')).status).toBe(401);
    expect((await login(employee.email, again.temporaryPassword)).status).toBe(200);
  });

  it.each([
    ['an unknown machine', { virtualMachineId: 'no-such-vm' }, 400],
    ['an address already taken', { email: 'jane.doe@orvalis.test' }, 409],
    ['a machine that already has an active account', { machineOf: 'jane.doe@orvalis.test' }, 409],
    ['a missing name', { displayName: '   ' }, 400],
  ])('refuses %s', async (_name, change: Json, status) => {
    const body: Json = {
      email: 'someone.new@orvalis.test',
      displayName: 'Someone New',
      virtualMachineId: freeMachine(),
    };
    if (change.machineOf) {
      body.virtualMachineId = (
        server.ctx.db
          .prepare('SELECT virtual_machine_id AS v FROM employee_accounts WHERE email = ?')
          .get(change.machineOf) as { v: string }
      ).v;
    } else Object.assign(body, change);
    expect((await asAdmin(tokens.super, 'POST', '/api/employee-accounts', body)).status).toBe(status);
  });
});

describe('disable, reset link and delete', () => {
  it('disabling ends the signed-in employee’s session at once', async () => {
    const { accessToken, employee } = await json(login('amara.okafor@orvalis.test', PASSWORD));
    expect((await employeeCall(accessToken, '/api/employee/messages')).status).toBe(200);
    await asAdmin(tokens.super, 'POST', `/api/employee-accounts/${employee.id}/disable`);
    expect((await employeeCall(accessToken, '/api/employee/messages')).status).toBe(401);
    expect((await login('amara.okafor@orvalis.test', PASSWORD)).status).toBe(403);
  });

  it('mails a reset link that lets the employee choose a password', async () => {
    const id = accountIn('Active');
    const email = `${id}@orvalis.test`;
    await asAdmin(tokens.super, 'POST', `/api/employee-accounts/${id}/reset-password`);
    const mail = server.ctx.outbox.list(email)[0]!;
    const token = new URL(mail.link!).searchParams.get('reset')!;
    const reset = await postJson(`${server.url}/api/employee/auth/reset-password`, {
      token,
      newPassword: 'chosen-by-me-2026',
    });
    expect(reset.status).toBe(204);
    expect((await login(email, 'chosen-by-me-2026')).status).toBe(200);
  });

  it('deleting an account removes its conversation and attachments, and is audited', async () => {
    const id = accountIn('Active');
    addMessage(server.ctx.db, id, 'Employee', 'hello', {
      fileName: 'a.txt',
      contentType: 'text/plain',
      content: Buffer.from('x'),
    });
    expect((await asAdmin(tokens.super, 'DELETE', `/api/employee-accounts/${id}`)).status).toBe(204);
    const left = (sql: string): number => (server.ctx.db.prepare(sql).get(id) as { n: number }).n;
    expect(left('SELECT COUNT(*) AS n FROM employee_accounts WHERE id = ?')).toBe(0);
    expect(left('SELECT COUNT(*) AS n FROM support_messages WHERE employee_id = ?')).toBe(0);
    expect(
      (server.ctx.db.prepare('SELECT COUNT(*) AS n FROM support_attachments').get() as { n: number }).n,
    ).toBe(0);
    expect(latestAudit(server.ctx.db, 1)[0]).toMatchObject({
      eventType: 'ConfigurationChanged',
      metadata: { change: 'EmployeeAccountDeleted', employeeId: id },
    });
  });
});
