import type { Area } from '../context.ts';
import { registrationRoutes } from './routes.ts';

/** POST and DELETE /api/vms: registering and removing machines. */
export const registrationArea: Area = { name: 'registration', routes: registrationRoutes };
