// The guard compliance banner: from what every machine's guard reported, whether the global policy is
// actually in force, and what stands in its way.
import type { GuardStatus } from '../types';

/** A run of text, bold or not. */
export interface Segment {
  text: string;
  bold?: boolean;
}

export type ComplianceBanner =
  | { kind: 'unknown'; text: string }
  | { kind: 'none'; text: string }
  | { kind: 'report'; tone: 'ok' | 'attention'; lines: Segment[][] };

export const STATUS_UNKNOWN =
  'Could not load what the machines are reporting, so it is unknown whether this policy is in force. The policy itself is unaffected.';
export const NO_GUARD_YET =
  'No machine has reported a guard yet. Saving this policy stores it, but nothing is enforcing it until a machine running the guard checks in.';

const REFUSAL_CLEARS =
  'enforcing nothing. This clears itself: the guard discards a credential refused three times running, and the agent re-issues one within the half hour.';

/** `statuses` is null when they could not be loaded. */
export function complianceBanner(statuses: readonly GuardStatus[] | null): ComplianceBanner {
  if (statuses === null) return { kind: 'unknown', text: STATUS_UNKNOWN };
  if (statuses.length === 0) return { kind: 'none', text: NO_GUARD_YET };

  const fresh = statuses.filter((s) => !s.isStale);
  const blocking = fresh.filter((s) => s.blockingMechanism !== 'None' && s.blockedDomainCount > 0);
  const downgraded = fresh.filter((s) => (s.enforcementDowngradeReason ?? '') !== '');
  const refused = statuses.filter((s) => s.guardLastPlatformResult === 'Unauthorized');
  const noGuard = statuses.filter((s) => s.guardServiceState === 'NotInstalled');
  const excused = new Set([...refused, ...noGuard].map((s) => s.virtualMachineId));
  const silent = statuses.filter((s) => s.isStale && !excused.has(s.virtualMachineId));

  const attention =
    silent.length > 0 || refused.length > 0 || noGuard.length > 0 || blocking.length < fresh.length;
  const one = (n: number, single: string, plural: string): string => (n === 1 ? single : plural);

  const first: Segment[] = [
    { text: String(blocking.length), bold: true },
    {
      text: ` of ${statuses.length}${one(statuses.length, ' machine is', ' machines are')} blocking websites right now`,
    },
  ];
  if (silent.length > 0) {
    first.push({
      text: ` — ${silent.length}${one(silent.length, ' has', ' have')} stopped reporting, so ${one(silent.length, 'its', 'their')} state is unknown`,
    });
  }
  first.push({ text: '.' });

  const lines: Segment[][] = [first];
  if (downgraded.length > 0) {
    lines.push([
      {
        text: `${downgraded.length}${one(downgraded.length, ' machine is', ' machines are')} not running the mode this page asks for: ${downgraded[0]!.enforcementDowngradeReason}`,
      },
    ]);
  }
  if (refused.length > 0) {
    lines.push([
      {
        text: `${refused.length} ${one(refused.length, "machine's guard is", "machines' guards are")} `,
      },
      { text: 'being refused by the platform', bold: true },
      { text: ` and ${one(refused.length, 'is', 'are')} ${REFUSAL_CLEARS}` },
    ]);
  }
  if (noGuard.length > 0) {
    lines.push([
      { text: `${noGuard.length} ${one(noGuard.length, 'machine has', 'machines have')} an agent but ` },
      { text: 'no guard installed', bold: true },
      {
        text: `, so nothing on ${one(noGuard.length, 'it', 'them')} is enforcing this policy. Re-run the suite installer there.`,
      },
    ]);
  }
  return { kind: 'report', tone: attention ? 'attention' : 'ok', lines };
}

/** A line as plain text, for tests and tooltips. */
export const lineText = (line: readonly Segment[]): string => line.map((s) => s.text).join('');
