import type { Area } from '../context.ts';
import { releaseRoutes } from './release-routes.ts';
import { settingsRoutes } from './routes.ts';
import { seedOperations } from './seed.ts';
import { operationsMigrations } from './store.ts';

/** The agents' operational settings (organisation-wide and per machine) and the software releases. */
export const operationsArea: Area = {
  name: 'operations',
  migrations: operationsMigrations,
  seed: seedOperations,
  routes(app, ctx) {
    settingsRoutes(app, ctx);
    releaseRoutes(app, ctx);
  },
};
