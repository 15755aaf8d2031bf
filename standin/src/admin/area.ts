import type { Area } from '../context.ts';
import type { FastifyInstance } from 'fastify';
import type { AppContext } from '../context.ts';
import { manageAdministratorRoutes } from './manage-routes.ts';
import { adminRoutes } from './routes.ts';
import { accessRoutes } from './access-routes.ts';
import { organizationRoutes } from './org-routes.ts';
import { seedAdministrators } from './seed.ts';
import { adminMigrations } from './store.ts';

/** Administrators: their records, roles, tab permissions, capabilities and machine grants. */
export const adminArea: Area = {
  name: 'admin',
  migrations: adminMigrations,
  seed: seedAdministrators,
  routes: async (app: FastifyInstance, ctx: AppContext) => {
    await adminRoutes(app, ctx);
    await manageAdministratorRoutes(app, ctx);
    await accessRoutes(app, ctx);
    await organizationRoutes(app, ctx);
  },
};
