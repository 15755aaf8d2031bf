// Calls of the own account, administrators and their access, organisations and single sign-on connections.
import { callJson, callVoid } from '../service/call';
import { pathSegment } from '../service/query';
import type { OwnAdministratorRecord } from '../session/types';
import type {
  AdministratorRecord,
  CapabilitySet,
  NewAdministrator,
  NewVmAccessPermission,
  Organization,
  SsoConnection,
  SsoConnectionForm,
  TabPermissionRecord,
  VmAccessPermission,
} from './types';

/** A data URL of the new picture, or null to remove it. */
export function updateOwnAvatar(avatarUrl: string | null): Promise<OwnAdministratorRecord> {
  return callJson('/api/administrators/me/avatar', {
    method: 'PUT',
    body: { avatarUrl },
    fallback: 'Failed to update your profile picture.',
  });
}

const admin = (id: string): string => `/api/administrators/${pathSegment(id)}`;

export function loadAdministrators(): Promise<AdministratorRecord[]> {
  return callJson('/api/administrators', { fallback: 'Failed to load administrators.' });
}

export function createAdministrator(body: NewAdministrator): Promise<AdministratorRecord> {
  return callJson('/api/administrators', {
    method: 'POST',
    body,
    fallback: 'Failed to create administrator.',
  });
}

export function resetAdministratorPassword(id: string, newPassword: string): Promise<void> {
  return callVoid(`${admin(id)}/reset-password`, {
    method: 'POST',
    body: { newPassword },
    fallback: 'Failed to reset password.',
  });
}

export function disableAdministrator(id: string): Promise<void> {
  return callVoid(admin(id), { method: 'DELETE', fallback: 'Failed to disable administrator.' });
}

export function reactivateAdministrator(id: string): Promise<void> {
  return callVoid(`${admin(id)}/reactivate`, {
    method: 'POST',
    fallback: 'Failed to reactivate administrator.',
  });
}

export function loadTabPermissions(id: string): Promise<TabPermissionRecord[]> {
  return callJson(`/api/tab-permissions/administrator/${pathSegment(id)}`, {
    fallback: 'Failed to load access.',
  });
}

export function updateTabPermission(id: string, tab: string, level: string): Promise<void> {
  return callVoid(`/api/tab-permissions/administrator/${pathSegment(id)}`, {
    method: 'PUT',
    body: { tab, level },
    fallback: 'Failed to update access.',
  });
}

export async function loadAdministratorCapabilities(id: string): Promise<string[]> {
  const body = await callJson<CapabilitySet>(`${admin(id)}/capabilities`, {
    fallback: "Failed to load this administrator's data permissions.",
    errors: 'api',
  });
  return body.capabilities;
}

/** Sends the complete new set; yields the set the service stored. */
export async function saveAdministratorCapabilities(
  id: string,
  capabilities: readonly string[],
): Promise<string[]> {
  const body = await callJson<CapabilitySet>(`${admin(id)}/capabilities`, {
    method: 'PUT',
    body: { capabilities },
    fallback: 'Failed to save data permissions.',
    errors: 'api',
  });
  return body.capabilities;
}

export function loadVmPermissions(id: string): Promise<VmAccessPermission[]> {
  return callJson(`${admin(id)}/permissions`, { fallback: 'Failed to load permissions.' });
}

export function grantVmPermission(id: string, body: NewVmAccessPermission): Promise<void> {
  return callVoid(`${admin(id)}/permissions`, {
    method: 'POST',
    body,
    fallback: 'Failed to assign permission.',
  });
}

export function revokeVmPermission(permissionId: string): Promise<void> {
  return callVoid(`/api/administrators/permissions/${pathSegment(permissionId)}`, {
    method: 'DELETE',
    fallback: 'Failed to revoke permission.',
  });
}

export function loadOrganizations(): Promise<Organization[]> {
  return callJson('/api/organizations', { fallback: 'Failed to load organisations.' });
}

export function createOrganization(name: string): Promise<void> {
  return callVoid('/api/organizations', {
    method: 'POST',
    body: { name },
    fallback: 'Failed to create organisation.',
  });
}

export function renameOrganization(id: string, name: string): Promise<void> {
  return callVoid(`/api/organizations/${pathSegment(id)}`, {
    method: 'PUT',
    body: { name },
    fallback: 'Failed to rename organisation.',
  });
}

export function setOrganizationRequireMfa(id: string, requireMfa: boolean): Promise<void> {
  return callVoid(`/api/organizations/${pathSegment(id)}/require-mfa`, {
    method: 'PUT',
    body: { requireMfa },
    fallback: 'Failed to update MFA requirement.',
  });
}

export function assignAdministratorOrganization(
  administratorId: string,
  organizationId: string | null,
): Promise<void> {
  return callVoid(`/api/organizations/administrators/${pathSegment(administratorId)}`, {
    method: 'PUT',
    body: { organizationId },
    fallback: 'Failed to assign administrator.',
  });
}

export function assignMachineOrganization(vmId: string, organizationId: string | null): Promise<void> {
  return callVoid(`/api/organizations/virtual-machines/${pathSegment(vmId)}`, {
    method: 'PUT',
    body: { organizationId },
    fallback: 'Failed to assign virtual machine.',
  });
}

export function loadSsoConnections(): Promise<SsoConnection[]> {
  return callJson('/api/sso/connections', { fallback: 'Failed to load SSO connections.' });
}

export function createSsoConnection(form: SsoConnectionForm): Promise<void> {
  return callVoid('/api/sso/connections', {
    method: 'POST',
    body: form,
    fallback: 'Failed to create SSO connection.',
  });
}

export function updateSsoConnection(id: string, form: SsoConnectionForm): Promise<void> {
  return callVoid(`/api/sso/connections/${pathSegment(id)}`, {
    method: 'PUT',
    body: form,
    fallback: 'Failed to update SSO connection.',
  });
}

export function deleteSsoConnection(id: string): Promise<void> {
  return callVoid(`/api/sso/connections/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to delete SSO connection.',
  });
}
