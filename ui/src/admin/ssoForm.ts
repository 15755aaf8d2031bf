// The single sign-on form's starting values and the combination that needs an explicit yes.
import type { Organization, SsoConnection, SsoConnectionForm, SsoRole } from './types';

export const SSO_ROLES: readonly { value: SsoRole; label: string }[] = [
  { value: 'ReadOnlyMonitor', label: 'Read-Only Monitor' },
  { value: 'Administrator', label: 'Administrator' },
  { value: 'SuperAdministrator', label: 'Super Administrator' },
];

export function newConnectionForm(organizations: readonly Organization[]): SsoConnectionForm {
  return {
    organizationId: organizations[0]?.id ?? '',
    displayName: '',
    authority: '',
    clientId: '',
    clientSecret: '',
    allowedEmailDomains: '',
    jitProvisioningEnabled: false,
    defaultRole: 'ReadOnlyMonitor',
    enabled: true,
  };
}

/** An existing connection in the form; the secret starts empty (empty keeps the stored one). */
export function editConnectionForm(c: SsoConnection): SsoConnectionForm {
  return {
    organizationId: c.organizationId ?? '',
    displayName: c.displayName,
    authority: c.authority,
    clientId: c.clientId,
    clientSecret: '',
    allowedEmailDomains: c.allowedEmailDomains,
    jitProvisioningEnabled: c.jitProvisioningEnabled,
    defaultRole: c.defaultRole,
    enabled: c.enabled,
  };
}

/** Everyone at the provider would become a Super Administrator at their first sign-in. */
export function grantsSuperToEveryone(form: SsoConnectionForm): boolean {
  return form.jitProvisioningEnabled && form.defaultRole === 'SuperAdministrator';
}
