import type { Area } from '../context.ts';
import { activityRoutes } from './routes.ts';
import { seedActivity } from './seed.ts';
import { activityMigrations } from './store.ts';

/** Activity samples from the agents, their categories, summaries and screenshots. */
export const activityArea: Area = {
  name: 'activity',
  migrations: activityMigrations,
  seed: (ctx) => seedActivity(ctx),
  routes: activityRoutes,
};
