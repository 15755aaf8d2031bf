// Role and subject read from the access token (computed on demand, never cached).
//
//   currentRole()      // 'SuperAdministrator' | ... | null
//   currentSubject()   // the administrator's id, or null
//   roleLabel(role)

import { getAccessToken } from '../service/token';
import type { Role } from './types';

const LONG_ROLE_CLAIM = 'http://schemas.microsoft.com/ws/2008/06/identity/claims/role';
const LONG_NAME_ID_CLAIM = 'http://schemas.xmlsoap.org/ws/2005/05/identity/claims/nameidentifier';

export const ROLE_LABELS: Readonly<Record<Role, string>> = {
  SuperAdministrator: 'Super Administrator',
  Administrator: 'Administrator',
  ReadOnlyMonitor: 'Read-Only Monitor',
};

export type Claims = Record<string, unknown>;

/** The JWT payload as an object, or null when the token cannot be read. */
export function readClaims(token: string | null | undefined): Claims | null {
  if (!token) return null;
  const segments = token.split('.');
  if (segments.length !== 3 || !segments[1]) return null;
  try {
    let base64 = segments[1].replace(/-/g, '+').replace(/_/g, '/');
    base64 += '='.repeat((4 - (base64.length % 4)) % 4);
    const binary = atob(base64);
    const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
    const payload: unknown = JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes));
    return payload !== null && typeof payload === 'object' && !Array.isArray(payload)
      ? (payload as Claims)
      : null;
  } catch {
    return null;
  }
}

function firstText(value: unknown): string | null {
  const v = Array.isArray(value) ? value[0] : value;
  return typeof v === 'string' ? v : null;
}

export function roleFromToken(token: string | null | undefined): string | null {
  const claims = readClaims(token);
  if (!claims) return null;
  return firstText(claims.role ?? claims[LONG_ROLE_CLAIM]);
}

export function subjectFromToken(token: string | null | undefined): string | null {
  const claims = readClaims(token);
  if (!claims) return null;
  const value = claims.sub ?? claims.nameid ?? claims[LONG_NAME_ID_CLAIM];
  return typeof value === 'string' ? value : null;
}

/** The role claim of the token held now (a text the service chose; usually a `Role`). */
export function currentRole(): string | null {
  return roleFromToken(getAccessToken());
}

export function currentSubject(): string | null {
  return subjectFromToken(getAccessToken());
}

/** The role's label, or the role text itself for a role this console does not know. */
export function roleLabel(role: string): string {
  return (ROLE_LABELS as Record<string, string>)[role] ?? role;
}
