// Text and colour rules of the Security Center: control states, violation types and severities,
// the auto-release countdown and the summary strips.
import type { PostureControl, SecurityViolation } from './types';

export type Colour = 'green' | 'amber' | 'red' | 'grey' | 'blue';

export function controlStatePill(state: string): { text: string; colour: Colour } {
  switch (state) {
    case 'Enforced':
      return { text: 'ENFORCED', colour: 'green' };
    case 'Partial':
      return { text: 'PARTIAL', colour: 'amber' };
    case 'NotImplemented':
      return { text: 'NOT IMPLEMENTED', colour: 'red' };
    default:
      // Anything the console does not know must not pass for an active control.
      return { text: 'UNVERIFIED', colour: 'grey' };
  }
}

const plural = (n: number, one: string, many: string): string => `${n} ${n === 1 ? one : many}`;

/** The sentence under the verified-controls figure. */
export function postureSentence(controls: readonly PostureControl[]): string {
  const open = controls.filter((c) => c.state !== 'Enforced').length;
  if (open === 0) return 'Every control below is implemented and verified.';
  return `${plural(open, 'control is', 'controls are')} partial, absent or unverified. Each one is named below.`;
}

const TYPES: Record<string, { label: string; colour: Colour }> = {
  PersonalAccountAccess: { label: 'Personal account', colour: 'amber' },
  UnauthorizedApplication: { label: 'Unauthorized app', colour: 'amber' },
  UnauthorizedSite: { label: 'Blocked website', colour: 'amber' },
  TamperAttempt: { label: 'Tamper attempt', colour: 'red' },
  RemovalAttempt: { label: 'Removal attempt', colour: 'red' },
  DnsMalwareBlocked: { label: 'Malware domain', colour: 'red' },
  DnsPhishingBlocked: { label: 'Phishing domain', colour: 'red' },
  VpnProxyDetected: { label: 'VPN / proxy', colour: 'amber' },
  TunnelDetected: { label: 'Tunnel', colour: 'amber' },
  DnsTamperDetected: { label: 'DNS tampering', colour: 'red' },
  // Raised by the DNS filter for a high-risk service; the service sends it though the list above lacks it.
  DnsHighRiskServiceBlocked: { label: 'High-risk service', colour: 'red' },
  CloudStorageUpload: { label: 'Cloud upload', colour: 'amber' },
  ArchiveUpload: { label: 'Archive upload', colour: 'amber' },
  LargeTransfer: { label: 'Large transfer', colour: 'amber' },
  GitHubUnapproved: { label: 'Unapproved GitHub', colour: 'amber' },
  PolicyBlocked: { label: 'Policy block', colour: 'grey' },
};

export function violationTypePill(type: string): { text: string; colour: Colour } {
  const known = Object.hasOwn(TYPES, type) ? TYPES[type] : undefined;
  return known ? { text: known.label, colour: known.colour } : { text: type, colour: 'grey' };
}

/** The severity badge, or null where none is shown ("Informational", "Low", none). */
export function severityBadge(severity: string | null | undefined): { text: string; colour: Colour } | null {
  if (!severity || severity === 'Informational' || severity === 'Low') return null;
  const colour: Colour =
    severity === 'Medium' ? 'amber' : severity === 'High' || severity === 'Critical' ? 'red' : 'grey';
  return { text: severity.toUpperCase(), colour };
}

/** A local date and time; a value that is not a time stays as it is. */
export function timeText(value: string): string {
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? value : new Date(ms).toLocaleString();
}

/** "1h 30m (…)", "45m (…)", or "releasing…" once the release time has come. */
export function autoReleaseText(autoClearUtc: string, now: number): string {
  const at = Date.parse(autoClearUtc);
  if (Number.isNaN(at)) return autoClearUtc;
  const minutes = Math.round((at - now) / 60_000);
  if (at - now <= 0) return 'releasing…';
  const left = minutes >= 60 ? `${Math.floor(minutes / 60)}h ${minutes % 60}m` : `${minutes}m`;
  return `${left} (${new Date(at).toLocaleTimeString()})`;
}

export const isOutstanding = (v: SecurityViolation): boolean => v.clearedUtc === null;

/** "Put a timer" is offered for a lockout in effect that has no release scheduled yet. */
export const timerOffered = (v: SecurityViolation): boolean =>
  isOutstanding(v) && v.lockoutInEffect && !v.autoClearUtc;

/** An outstanding violation that would lock the screen but whose machine has lockouts switched off. */
export const lockoutOff = (v: SecurityViolation): boolean =>
  isOutstanding(v) && v.requiresLockout && !v.violationLockoutEnabled;

export interface Strip {
  tone: 'red' | 'amber';
  text: string;
}

/**
 * The summary strips over the outstanding violations. Lockouts count machines, not violations: two
 * locking violations on one machine still put one notice on one screen.
 */
export function summaryStrips(violations: readonly SecurityViolation[]): Strip[] {
  const strips: Strip[] = [];
  const locked = new Set(
    violations.filter((v) => isOutstanding(v) && v.lockoutInEffect).map((v) => v.virtualMachineId),
  ).size;
  if (locked > 0) {
    strips.push({
      tone: 'red',
      text:
        locked === 1
          ? '1 machine is showing a lockout notice right now.'
          : `${locked} machines are showing a lockout notice right now.`,
    });
  }
  const off = violations.filter(lockoutOff).length;
  if (off > 0) {
    strips.push({
      tone: 'amber',
      text:
        off === 1
          ? '1 violation would show a full-screen notice, but Violation lockout is switched off for that machine.'
          : `${off} violations would show a full-screen notice, but Violation lockout is switched off for those machines.`,
    });
  }
  return strips;
}

/** The auto-release choices, in minutes, with their labels. */
export const AUTO_RELEASE_CHOICES: readonly { minutes: number; label: string }[] = [
  { minutes: 15, label: '15 min' },
  { minutes: 60, label: '1 hour' },
  { minutes: 240, label: '4 hours' },
  { minutes: 1440, label: '24 hours' },
];
