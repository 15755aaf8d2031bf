// Calls of the own account that no other folder owns.
import { callJson } from '../service/call';
import type { OwnAdministratorRecord } from '../session/types';

/** A data URL of the new picture, or null to remove it. */
export function updateOwnAvatar(avatarUrl: string | null): Promise<OwnAdministratorRecord> {
  return callJson('/api/administrators/me/avatar', {
    method: 'PUT',
    body: { avatarUrl },
    fallback: 'Failed to update your profile picture.',
  });
}
