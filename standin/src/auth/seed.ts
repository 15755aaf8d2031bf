import type { AppContext } from '../context.ts';
import { DEMO_ORGANIZATION_ID } from '../seed/estate.ts';
import { insertSsoConnection } from './store.ts';

/** One single sign-on provider, served by the stand-in itself. */
export function seedSso(ctx: AppContext): void {
  insertSsoConnection(ctx.db, {
    id: 'sso-demo',
    displayName: 'Demo Identity Provider',
    organizationId: DEMO_ORGANIZATION_ID,
  });
}
