// The frame's own calls.

import { callJson } from '../service/call';
import type { TabPermission } from './sections';

export function loadOwnTabPermissions(): Promise<TabPermission[]> {
  return callJson<TabPermission[]>('/api/tab-permissions/me', { fallback: 'Failed to load your access.' });
}

export async function loadOwnCapabilities(): Promise<string[]> {
  const body = await callJson<{ capabilities?: unknown }>('/api/administrators/me/capabilities', {
    fallback: 'Failed to load your permissions.',
    errors: 'api',
  });
  return Array.isArray(body.capabilities)
    ? body.capabilities.filter((c): c is string => typeof c === 'string')
    : [];
}
