import type { Area } from '../context.ts';
import { workstationRoutes } from './routes.ts';
import { seedLargeEstate, seedWorkstations } from './seed.ts';
import { workstationMigrations } from './store.ts';

/** The workstations (virtual machines): listing, registering, removing, their agents' tokens and status pushes. */
export const workstationsArea: Area = {
  name: 'workstations',
  migrations: workstationMigrations,
  seed: seedWorkstations,
  seedAfter: seedLargeEstate,
  routes: workstationRoutes,
  hub: { events: { VmStatusChanged: ['admin'] } },
};
