// Calls of the Tolvane Data tab: Google Workspace, file transfer and DLP, GitHub access control.
import type { Scope } from '../scopes/types';
import { callJson, callVoid } from '../service/call';
import { pathSegment } from '../service/query';
import type {
  Decision,
  FileTransferPolicy,
  GitHubAccessMode,
  GitHubPermissionSet,
  GitHubPreset,
  GitHubResource,
  GooglePolicyView,
} from './types';

export function loadGooglePolicies(): Promise<GooglePolicyView[]> {
  return callJson('/api/tolvane/google-workspace/policies', {
    fallback: 'Failed to load Google Workspace policies.',
  });
}

export function saveGooglePolicy(service: string, decision: Decision, scope: Scope): Promise<void> {
  return callVoid('/api/tolvane/google-workspace/policies', {
    method: 'PUT',
    body: { service, decision, ...scope },
    fallback: 'Failed to save the Google Workspace policy.',
  });
}

export function clearGooglePolicy(id: string): Promise<void> {
  return callVoid(`/api/tolvane/google-workspace/policies/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to clear the override.',
  });
}

export function loadFileTransferPolicies(): Promise<FileTransferPolicy[]> {
  return callJson('/api/tolvane/dlp/policies', { fallback: 'Failed to load the file-transfer policy.' });
}

export function saveFileTransferPolicy(
  maxBytes: number,
  allowedExtensions: string[],
  scope: Scope,
): Promise<void> {
  return callVoid('/api/tolvane/dlp/policies', {
    method: 'PUT',
    body: { maxBytes, allowedExtensions, ...scope },
    fallback: 'Failed to save the file-transfer policy.',
  });
}

export function clearFileTransferPolicy(id: string): Promise<void> {
  return callVoid(`/api/tolvane/dlp/policies/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to clear the override.',
  });
}

export function loadGitHubResources(): Promise<GitHubResource[]> {
  return callJson('/api/tolvane/github/resources', { fallback: 'Failed to load GitHub resources.' });
}

export function addGitHubResource(url: string, scope: Scope): Promise<void> {
  return callVoid('/api/tolvane/github/resources', {
    method: 'POST',
    body: { url, ...scope },
    fallback: 'Failed to add GitHub resource.',
  });
}

export function seedGitHubDefaults(): Promise<{ added: number }> {
  return callJson('/api/tolvane/github/resources/seed-defaults', {
    method: 'POST',
    fallback: 'Failed to load default organizations.',
  });
}

export function setGitHubResourceEnabled(id: string, enabled: boolean): Promise<void> {
  return callVoid(`/api/tolvane/github/resources/${pathSegment(id)}/enabled`, {
    method: 'PATCH',
    body: { enabled },
    fallback: 'Failed to update the resource.',
  });
}

export function removeGitHubResource(id: string): Promise<void> {
  return callVoid(`/api/tolvane/github/resources/${pathSegment(id)}`, {
    method: 'DELETE',
    fallback: 'Failed to remove the resource.',
  });
}

export function saveGitHubPermissions(id: string, permissions: GitHubPermissionSet): Promise<void> {
  return callVoid(`/api/tolvane/github/resources/${pathSegment(id)}/permissions`, {
    method: 'PUT',
    body: permissions,
    fallback: 'Failed to update permissions.',
  });
}

export function loadGitHubPresets(): Promise<GitHubPreset[]> {
  return callJson('/api/tolvane/github/presets', { fallback: 'Failed to load permission presets.' });
}

export function loadGitHubAccessMode(): Promise<GitHubAccessMode> {
  return callJson('/api/tolvane/github/settings', { fallback: 'Failed to load access mode.' });
}

export function saveGitHubAccessMode(mode: GitHubAccessMode): Promise<GitHubAccessMode> {
  return callJson('/api/tolvane/github/settings', {
    method: 'PUT',
    body: mode,
    fallback: 'Failed to save access mode.',
  });
}
