// The address an authenticator app reads from the QR code, when the service did not send its own.

export const AUTHENTICATOR_ISSUER = 'Orvalis';

export function authenticatorUri(secret: string, account: string): string {
  const key = secret.replace(/\s+/g, '');
  const label = encodeURIComponent(`${AUTHENTICATOR_ISSUER}:${account}`);
  return `otpauth://totp/${label}?secret=${key}&issuer=${encodeURIComponent(AUTHENTICATOR_ISSUER)}`;
}
