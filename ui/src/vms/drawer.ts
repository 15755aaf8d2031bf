// Pure pieces of the workstation drawer: its tabs, the certificate pill, the password display rules.

export const DRAWER_TABS = [
  'overview',
  'policy',
  'guard',
  'software',
  'metrics',
  'activity',
  'recordings',
  'report',
  'certificates',
] as const;
export type DrawerTab = (typeof DRAWER_TABS)[number];

/** Tabs whose panels come from other page families, handed in by the composition root. */
export type HostedTab = 'policy' | 'guard' | 'software' | 'recordings' | 'report';

/** A tab named from outside (an address), or the first tab when it names none. */
export function asDrawerTab(name: string | null | undefined): DrawerTab {
  return DRAWER_TABS.find((t) => t === name) ?? 'overview';
}

export function tabLabel(tab: DrawerTab): string {
  return tab.charAt(0).toUpperCase() + tab.slice(1);
}

export type CertificatePill = 'Active' | 'Expired' | 'Revoked';

/** Expired once the expiry is at or before now, whatever the status says; only active ones can be revoked. */
export function certificatePill(cert: { status: string; expiresUtc: string }, now: number): CertificatePill {
  const expires = Date.parse(cert.expiresUtc);
  const expired = Number.isNaN(expires) || expires <= now;
  if (cert.status === 'Active' && !expired) return 'Active';
  return expired ? 'Expired' : 'Revoked';
}

/** "•" once per character, at most twelve, so the length of a long password stays hidden. */
export function maskedPassword(password: string): string {
  return '•'.repeat(Math.min(password.length, 12));
}

export const MIN_UNINSTALL_PASSWORD = 6;

export function canSaveUninstallPassword(text: string): boolean {
  return text.trim().length >= MIN_UNINSTALL_PASSWORD;
}

/** The first sixteen characters and an ellipsis. */
export function shortThumbprint(thumbprint: string): string {
  return `${thumbprint.slice(0, 16)}…`;
}

/** The PFX file's bytes from the service's Base64. */
export function pfxBytes(pfxBase64: string): Uint8Array<ArrayBuffer> {
  const binary = atob(pfxBase64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

export function pfxFileName(vmCode: string): string {
  return `${vmCode}-agent-cert.pfx`;
}
