// What the profile menu offers and how it names the signed-in administrator. The account and two-factor
// dialogs are supplied by the composition root, so the frame only says which one to open.
import { ROLE_LABELS } from '../session/claims';
import type { Role } from '../session/types';

export type AccountPage = 'profile' | 'account' | 'password' | 'activity' | 'security';
export type ProfileTarget = AccountPage | 'twoFactor';

export interface ProfileEntry {
  target: ProfileTarget;
  label: string;
}

export const PROFILE_ENTRIES: readonly ProfileEntry[] = [
  { target: 'profile', label: 'View Profile' },
  { target: 'account', label: 'Account Settings' },
  { target: 'password', label: 'Change Password' },
  { target: 'twoFactor', label: 'Two-Factor Auth' },
  { target: 'activity', label: 'My Activity' },
  { target: 'security', label: 'Security Info' },
];

/** The role's label, the raw value when it has none, "—" before the record is known. */
export function profileRoleText(role: string | null | undefined): string {
  if (role === null || role === undefined || role === '') return '—';
  return Object.hasOwn(ROLE_LABELS, role) ? ROLE_LABELS[role as Role] : role;
}

/**
 * Opened by the profile menu: `open` is the page or dialog on show (null: none); `choice` grows with every
 * choice, so that a page chosen again starts afresh (the password form is cleared on every choice).
 */
export interface ProfileDialogsProps {
  open: ProfileTarget | null;
  choice: number;
  onChoose: (target: ProfileTarget) => void;
  onClose: () => void;
}
