import type { Area } from '../context.ts';
import { mfaRoutes } from './mfa-routes.ts';
import { sessionRoutes } from './routes.ts';
import { seedSso } from './seed.ts';
import { ssoRoutes } from './sso-routes.ts';
import { ssoAdminRoutes } from './sso-admin-routes.ts';
import { authMigrations } from './store.ts';

/** Administrator sign-in: password and authenticator, sessions and refresh cookies, MFA, single sign-on. */
export const authArea: Area = {
  name: 'auth',
  migrations: authMigrations,
  seed: seedSso,
  async routes(app, ctx) {
    await sessionRoutes(app, ctx);
    await mfaRoutes(app, ctx);
    await ssoRoutes(app, ctx);
    await ssoAdminRoutes(app, ctx);
  },
};
