import type { AppContext } from '../context.ts';
import { hashPassword } from '../auth/passwords.ts';
import { EMPLOYEES, MACHINES } from '../seed/estate.ts';
import { vmIdByIndex } from '../workstations/seed.ts';
import { insertEmployee } from './store.ts';

/** Employee accounts in every state, each on its seeded machine. */
export async function seedEmployees(ctx: AppContext): Promise<void> {
  const hash = await hashPassword(ctx.settings.demoPassword, ctx.settings.passwordHashCost);
  EMPLOYEES.forEach((e, i) => {
    insertEmployee(ctx.db, {
      id: `emp-${i + 1}`,
      email: e.email,
      displayName: MACHINES[e.machine]!.employee,
      passwordHash: hash,
      status: e.status,
      mustChangePassword: e.mustChangePassword === true,
      virtualMachineId: vmIdByIndex(ctx, e.machine),
      jobTitle: e.jobTitle,
    });
  });
}
