import type { FastifyInstance } from 'fastify';
import type { AppContext, Area } from '../context.ts';
import { catalogMigrations } from './catalog-store.ts';
import { catalogRoutes } from './catalog-routes.ts';
import { eventMigrations } from './events-store.ts';
import { logsRoutes } from './logs-routes.ts';
import { seedTolvane } from './seed.ts';

/** The Tolvane filter: its catalog and rules, its event history and its settings. */
export const tolvaneArea: Area = {
  name: 'tolvane',
  migrations: [...catalogMigrations, ...eventMigrations],
  seed: seedTolvane,
  routes: async (app: FastifyInstance, ctx: AppContext) => {
    await catalogRoutes(app, ctx);
    await logsRoutes(app, ctx);
  },
};
