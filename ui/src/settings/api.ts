// The operational settings and software releases endpoints.
import { callJson } from '../service/call';
import type { NewRelease, SettingChanges, SettingEntry, SoftwareRelease } from './types';

export function loadSettings(): Promise<SettingEntry[]> {
  return callJson('/api/settings', { fallback: 'Failed to load settings.' });
}

export function saveSettings(changes: SettingChanges): Promise<SettingEntry[]> {
  return callJson('/api/settings', { method: 'PUT', body: changes, fallback: 'Failed to update settings.' });
}

export function loadMachineSettings(vmId: string): Promise<SettingEntry[]> {
  return callJson(`/api/settings/vm/${encodeURIComponent(vmId)}`, {
    fallback: "Failed to load this machine's settings.",
  });
}

export function saveMachineSettings(vmId: string, changes: SettingChanges): Promise<SettingEntry[]> {
  return callJson(`/api/settings/vm/${encodeURIComponent(vmId)}`, {
    method: 'PUT',
    body: changes,
    fallback: "Failed to update this machine's settings.",
  });
}

export function clearSettingOverride(vmId: string, key: string): Promise<SettingEntry[]> {
  return callJson(`/api/settings/vm/${encodeURIComponent(vmId)}/${encodeURIComponent(key)}`, {
    method: 'DELETE',
    fallback: 'Failed to clear this override.',
  });
}

export function loadReleases(): Promise<SoftwareRelease[]> {
  return callJson('/api/software-releases', { fallback: 'Failed to load releases.' });
}

export function publishRelease(release: NewRelease): Promise<SoftwareRelease> {
  return callJson('/api/software-releases', {
    method: 'POST',
    body: release,
    fallback: 'Failed to publish release.',
  });
}
