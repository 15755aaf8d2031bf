import type { Area } from '../context.ts';
import { reportRoutes } from './routes.ts';
import { seedReports } from './seed.ts';
import { reportMigrations } from './store.ts';

/** Each machine's end-of-day reports, generated from that day's activity, breaks and violations. */
export const reportsArea: Area = {
  name: 'reports',
  migrations: reportMigrations,
  seed: seedReports,
  routes: reportRoutes,
};
