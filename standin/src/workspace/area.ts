import type { Area } from '../context.ts';
import { workspaceRoutes } from './routes.ts';

/** The signed-in employee's own workspace calls; its data lives in the employees, breaks and activity areas. */
export const workspaceArea: Area = {
  name: 'workspace',
  migrations: [],
  routes: workspaceRoutes,
};
