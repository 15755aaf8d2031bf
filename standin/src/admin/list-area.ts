import type { Area } from '../context.ts';
import { administratorListRoutes } from './list-routes.ts';

/** GET /api/administrators. */
export const administratorListArea: Area = { name: 'admin-list', routes: administratorListRoutes };
