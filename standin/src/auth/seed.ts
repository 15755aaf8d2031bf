import type { AppContext } from '../context.ts';
import { DEMO_ORGANIZATION_ID } from '../seed/estate.ts';
import { saveConnection } from './store.ts';

/** One single sign-on provider, served by the stand-in itself. */
export function seedSso(ctx: AppContext): void {
  saveConnection(
    ctx.db,
    'sso-demo',
    {
      organizationId: DEMO_ORGANIZATION_ID,
      displayName: 'Demo Identity Provider',
      authority: `${ctx.settings.serviceOrigin}/sso`,
      clientId: 'orvalis-console',
      allowedEmailDomains: '',
      jitProvisioningEnabled: false,
      defaultRole: 'ReadOnlyMonitor',
      enabled: true,
    },
    ctx.secrets.seal('demo-client-secret'),
  );
}
