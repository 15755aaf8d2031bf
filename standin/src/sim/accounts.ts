import type { AppContext } from '../context.ts';
import { findAdminByEmail } from '../admin/store.ts';
import { findEmployeeByEmail } from '../employees/store.ts';
import { ADMINS, EMPLOYEES } from '../seed/estate.ts';

/** The demo sign-ins, as `make run` prints them and tests use them. */
export function demoAccounts(ctx: AppContext): object[] {
  const admins = ADMINS.map((a) => {
    const row = findAdminByEmail(ctx.db, a.email);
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
    const row = findEmployeeByEmail(ctx.db, e.email);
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
