import type { Area } from '../context.ts';
import { breakRoutes } from './routes.ts';
import { seedBreaks } from './seed.ts';
import { breakMigrations } from './store.ts';

/** Employees' breaks: the day's summary per machine and `BreakChanged` as breaks start, run over and end. */
export const breaksArea: Area = {
  name: 'breaks',
  migrations: breakMigrations,
  seed: seedBreaks,
  routes: breakRoutes,
  hub: { events: { BreakChanged: ['admin'] } },
};
