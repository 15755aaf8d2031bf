import type { Area } from '../context.ts';
import { employeeAccountRoutes } from './routes.ts';
import { seedEmployees } from './seed.ts';
import { employeeSignInRoutes } from './sign-in-routes.ts';
import { manageEmployeeRoutes } from './manage-routes.ts';
import { employeeMigrations } from './store.ts';

/** Employee accounts and their portal sessions: registration, sign-in, password reset, own account, and their management by administrators. */
export const employeesArea: Area = {
  name: 'employees',
  migrations: employeeMigrations,
  seed: seedEmployees,
  async routes(app, ctx) {
    await employeeSignInRoutes(app, ctx);
    await employeeAccountRoutes(app, ctx);
    await manageEmployeeRoutes(app, ctx);
  },
};
