import type { Area } from '../context.ts';
import { credentialRoutes } from './routes.ts';
import { credentialMigrations } from './store.ts';

/** What a machine's agent proves itself with: uninstall password, enrollment tokens, device certificates. */
export const credentialsArea: Area = {
  name: 'credentials',
  migrations: credentialMigrations,
  routes: credentialRoutes,
};
