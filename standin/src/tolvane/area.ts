import type { FastifyInstance } from 'fastify';
import type { AppContext, Area } from '../context.ts';
import { catalogMigrations } from './catalog-store.ts';
import { catalogRoutes } from './catalog-routes.ts';
import { dataMigrations } from './data-store.ts';
import { dataRoutes } from './data-routes.ts';
import { eventMigrations } from './events-store.ts';
import { gitHubRoutes } from './github-routes.ts';
import { listMigrations } from './lists-store.ts';
import { listRoutes } from './lists-routes.ts';
import { logsRoutes } from './logs-routes.ts';
import { policyMigrations } from './policies-store.ts';
import { policyRoutes } from './policies-routes.ts';
import { seedTolvane } from './seed.ts';

/**
 * The Tolvane filter: its catalog and rules, custom lists, named policies, the Data tab's controls, its
 * event history and its settings.
 */
export const tolvaneArea: Area = {
  name: 'tolvane',
  migrations: [
    ...catalogMigrations,
    ...eventMigrations,
    ...listMigrations,
    ...policyMigrations,
    ...dataMigrations,
  ],
  seed: seedTolvane,
  routes: async (app: FastifyInstance, ctx: AppContext) => {
    await catalogRoutes(app, ctx);
    await logsRoutes(app, ctx);
    await listRoutes(app, ctx);
    await policyRoutes(app, ctx);
    await dataRoutes(app, ctx);
    await gitHubRoutes(app, ctx);
  },
};
