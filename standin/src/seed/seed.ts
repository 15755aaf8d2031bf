import { randomUUID } from 'node:crypto';
import type { AppContext } from '../context.ts';
import { hashPassword } from '../auth/passwords.ts';
import { newTotpSecret } from '../auth/totp.ts';
import { ADMINS, EMPLOYEES, MACHINES } from './estate.ts';
import { seededId, seededRandom } from './random.ts';

export const DEMO_ORGANIZATION_ID = 'org-demo';

function displaysFor(
  count: 1 | 2,
  vmIndex: number,
): { id: string; displayIndex: number; friendlyName: string; width: number; height: number }[] {
  const main = {
    id: `disp-${vmIndex}-0`,
    displayIndex: 0,
    friendlyName: 'Primary display',
    width: 1920,
    height: 1080,
  };
  if (count === 1) return [main];
  return [
    main,
    { id: `disp-${vmIndex}-1`, displayIndex: 1, friendlyName: 'DELL U2720Q', width: 2560, height: 1440 },
  ];
}

/** The workstations, their ids fixed by a seeded generator so that every reset gives the same estate. */
export function seedWorkstations(ctx: AppContext): void {
  const rand = seededRandom(20240501);
  const now = Date.now();
  const insert = ctx.db.prepare(
    `INSERT INTO vms (id, vm_code, name, employee_name, department, tailscale_address, operating_system, agent_version,
       status, capture_state, capture_detail, cpu_percent, memory_percent, last_seen_utc, displays, source_resolution,
       enrollment_state, organization_id, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const perDept = new Map<string, number>();
  MACHINES.forEach((m, i) => {
    const n = (perDept.get(m.department) ?? 0) + 1;
    perDept.set(m.department, n);
    const id = seededId(rand);
    const cpu = Math.round((8 + rand() * 70) * 10) / 10;
    const mem = Math.round((30 + rand() * 55) * 10) / 10;
    const reporting = m.status === 'Online';
    const lastSeen = m.neverSeen
      ? null
      : new Date(
          m.status === 'Offline' || m.status === 'AgentStopped'
            ? now - (2 + rand() * 70) * 3600_000
            : now - rand() * 30_000,
        ).toISOString();
    insert.run(
      id,
      `VM-${String(i + 1).padStart(4, '0')}`,
      `${m.department.slice(0, 3).toUpperCase()}-WS-${String(n).padStart(2, '0')}`,
      m.employee,
      m.department,
      `100.64.${Math.floor(i / 200)}.${(i % 200) + 10}`,
      m.os,
      m.agent,
      m.status,
      m.captureState ?? null,
      m.captureDetail ?? null,
      reporting ? cpu : null,
      reporting ? mem : null,
      lastSeen,
      JSON.stringify(displaysFor(m.displays, i)),
      '1920x1080',
      m.enrollment ?? 'Enrolled',
      DEMO_ORGANIZATION_ID,
      new Date(now - (30 + i) * 86400_000).toISOString(),
    );
  });
}

export function vmIdByIndex(ctx: AppContext, index: number): string {
  const code = `VM-${String(index + 1).padStart(4, '0')}`;
  return (ctx.db.prepare('SELECT id FROM vms WHERE vm_code = ?').get(code) as { id: string }).id;
}

export async function seedPeople(ctx: AppContext): Promise<void> {
  const { db, settings } = ctx;
  const now = new Date().toISOString();
  db.prepare('INSERT INTO organizations (id, name, created_utc) VALUES (?, ?, ?)').run(
    DEMO_ORGANIZATION_ID,
    'Orvalis Demo',
    now,
  );
  // Every seeded account has the same published demo password, so one hash serves them all and keeps
  // start-up quick; any password set later gets its own salt.
  const hash = await hashPassword(settings.demoPassword, settings.passwordHashCost);

  const insertAdmin = db.prepare(
    `INSERT INTO administrators (id, email, display_name, role, status, organization_id, password_hash,
       must_change_password, totp_secret, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  const insertTab = db.prepare('INSERT INTO admin_tab_permissions (admin_id, tab, level) VALUES (?, ?, ?)');
  const insertCap = db.prepare('INSERT INTO admin_capabilities (admin_id, capability) VALUES (?, ?)');
  const insertGrant = db.prepare(
    `INSERT INTO admin_vm_permissions (id, admin_id, department, can_view, can_export_logs, created_utc)
     VALUES (?, ?, ?, 1, ?, ?)`,
  );
  ADMINS.forEach((a) => {
    const id = `adm-${a.key}`;
    insertAdmin.run(
      id,
      a.email,
      a.displayName,
      a.role,
      a.status,
      a.role === 'SuperAdministrator' ? null : DEMO_ORGANIZATION_ID,
      hash,
      a.mustChangePassword ? 1 : 0,
      a.totp ? newTotpSecret() : null,
      now,
    );
    for (const [tab, level] of Object.entries(a.tabs ?? {})) insertTab.run(id, tab, level);
    for (const c of a.capabilities ?? []) insertCap.run(id, c);
    for (const d of a.departments ?? []) insertGrant.run(randomUUID(), id, d, a.exportLogs ? 1 : 0, now);
  });

  const insertEmployee = db.prepare(
    `INSERT INTO employee_accounts (id, email, display_name, password_hash, status, must_change_password,
       virtual_machine_id, job_title, created_utc)
     VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)`,
  );
  EMPLOYEES.forEach((e, i) => {
    insertEmployee.run(
      `emp-${i + 1}`,
      e.email,
      MACHINES[e.machine]!.employee,
      hash,
      e.status,
      e.mustChangePassword ? 1 : 0,
      vmIdByIndex(ctx, e.machine),
      e.jobTitle,
      now,
    );
  });

  db.prepare(
    'INSERT INTO sso_connections (id, display_name, organization_id, enabled, created_utc) VALUES (?, ?, ?, 1, ?)',
  ).run('sso-demo', 'Demo Identity Provider', DEMO_ORGANIZATION_ID, now);
}

/** Breaks of today: a few finished ones, one running, one running over. */
export function seedBreaks(ctx: AppContext): void {
  const now = Date.now();
  const insert = ctx.db.prepare(
    'INSERT INTO breaks (id, vm_id, started_utc, planned_seconds, ended_utc, overstay_notified) VALUES (?, ?, ?, ?, ?, ?)',
  );
  const at = (minutesAgo: number): string => new Date(now - minutesAgo * 60_000).toISOString();
  const finished: [number, number, number, number][] = [
    [0, 180, 15, 14],
    [0, 95, 10, 11],
    [1, 140, 15, 15],
    [4, 200, 30, 28],
    [7, 60, 10, 9],
    [20, 120, 15, 22],
  ];
  for (const [machine, ago, planned, took] of finished) {
    insert.run(randomUUID(), vmIdByIndex(ctx, machine), at(ago), planned * 60, at(ago - took), 0);
  }
  insert.run(randomUUID(), vmIdByIndex(ctx, 10), at(5), 15 * 60, null, 0);
  insert.run(randomUUID(), vmIdByIndex(ctx, 13), at(25), 15 * 60, null, 1);
}

/** The demo sign-ins, as `make run` prints them and tests use them. */
export function demoAccounts(ctx: AppContext): object[] {
  const admins = ADMINS.map((a) => {
    const row = ctx.db
      .prepare('SELECT role, status, totp_secret, must_change_password FROM administrators WHERE email = ?')
      .get(a.email) as
      { role: string; status: string; totp_secret: string | null; must_change_password: number } | undefined;
    if (!row) return null;
    return {
      email: a.email,
      kind: 'admin',
      role: row.role,
      status: row.status,
      password: ctx.settings.demoPassword,
      ...(row.totp_secret ? { totpSecret: row.totp_secret } : {}),
      ...(row.must_change_password ? { mustChangePassword: true } : {}),
    };
  });
  const employees = EMPLOYEES.map((e) => {
    const row = ctx.db
      .prepare('SELECT status, must_change_password FROM employee_accounts WHERE email = ?')
      .get(e.email) as { status: string; must_change_password: number } | undefined;
    if (!row) return null;
    return {
      email: e.email,
      kind: 'employee',
      status: row.status,
      password: ctx.settings.demoPassword,
      ...(row.must_change_password ? { mustChangePassword: true } : {}),
    };
  });
  return [...admins, ...employees].filter((x) => x !== null);
}
