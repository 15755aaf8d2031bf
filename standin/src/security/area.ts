import type { Area } from '../context.ts';
import { securityRoutes } from './routes.ts';
import { seedViolations } from './seed.ts';
import { securityMigrations } from './store.ts';

/** Security violations and the service's security posture. */
export const securityArea: Area = {
  name: 'security',
  migrations: securityMigrations,
  seed: seedViolations,
  routes: securityRoutes,
};
