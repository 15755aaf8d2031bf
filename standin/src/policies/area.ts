import type { Area } from '../context.ts';
import { policyRoutes } from './routes.ts';
import { seedPolicies } from './seed.ts';
import { policyMigrations } from './store.ts';

/** Monitoring policies: the global and per-machine switches (maintenance mode among them). */
export const policiesArea: Area = {
  name: 'policies',
  migrations: policyMigrations,
  seed: seedPolicies,
  routes: policyRoutes,
};
