import type { Area } from '../context.ts';
import { filterRoutes } from './routes.ts';
import { seedFilter } from './seed.ts';
import { filterMigrations } from './store.ts';

/** The web filter's switch. */
export const filterArea: Area = {
  name: 'filter',
  migrations: filterMigrations,
  seed: seedFilter,
  routes: filterRoutes,
};
