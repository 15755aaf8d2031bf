// Two-factor calls of the signed-in administrator. Codes are trimmed before they are sent.
//
//   const { enabled } = await loadMfaStatus();
//   const { secret } = await beginMfaEnrollment();
//   const { recoveryCodes } = await confirmMfaEnrollment(code);

import { callJson, callVoid } from '../service/call';
import type { MfaStatus } from './types';

export function loadMfaStatus(): Promise<MfaStatus> {
  return callJson('/api/auth/mfa/status', { fallback: 'Failed to load MFA status.' });
}

/** `otpauthUri` is the authenticator address the service may add to the key. */
export function beginMfaEnrollment(): Promise<{ secret: string; otpauthUri?: string }> {
  return callJson('/api/auth/mfa/enroll/begin', {
    method: 'POST',
    fallback: 'Could not start MFA enrollment.',
  });
}

export function confirmMfaEnrollment(code: string): Promise<{ recoveryCodes: string[] }> {
  return callJson('/api/auth/mfa/enroll/confirm', {
    method: 'POST',
    body: { code: code.trim() },
    fallback: 'That code is not correct.',
  });
}

export function disableMfa(code: string): Promise<void> {
  return callVoid('/api/auth/mfa/disable', {
    method: 'POST',
    body: { code: code.trim() },
    fallback: 'Could not disable MFA.',
  });
}

export function regenerateRecoveryCodes(code: string): Promise<{ recoveryCodes: string[] }> {
  return callJson('/api/auth/mfa/recovery-codes/regenerate', {
    method: 'POST',
    body: { code: code.trim() },
    fallback: 'Could not regenerate recovery codes.',
  });
}

/** The shared key shown in groups of four characters ("ABCD EFGH IJ"). */
export function groupSecret(secret: string): string {
  return (secret.replace(/\s+/g, '').match(/.{1,4}/g) ?? []).join(' ');
}
