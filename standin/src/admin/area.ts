import type { Area } from '../context.ts';
import { adminRoutes } from './routes.ts';
import { seedAdministrators } from './seed.ts';
import { adminMigrations } from './store.ts';

/** Administrators: their records, roles, tab permissions, capabilities and machine grants. */
export const adminArea: Area = {
  name: 'admin',
  migrations: adminMigrations,
  seed: seedAdministrators,
  routes: adminRoutes,
};
