import type { Area } from '../context.ts';
import { installRoutes } from './routes.ts';
import { seedInstallRequests } from './seed.ts';
import { installMigrations } from './store.ts';

/** Software install requests from the agents, waiting for an administrator's decision. */
export const installsArea: Area = {
  name: 'installs',
  migrations: installMigrations,
  seed: seedInstallRequests,
  routes: installRoutes,
};
