import { describe, expect, it } from 'vitest';
import type { GuardStatus } from '../types';
import { NO_GUARD_YET, STATUS_UNKNOWN, complianceBanner, lineText } from './compliance';

let next = 0;
const status = (over: Partial<GuardStatus> = {}): GuardStatus => ({
  virtualMachineId: `vm${++next}`,
  isStale: false,
  blockingMechanism: 'ChromePolicy',
  blockedDomainCount: 4,
  enforcementDowngradeReason: '',
  guardLastPlatformResult: 'Ok',
  guardServiceState: 'Running',
  approvedGitHubLoginCount: 1,
  ...over,
});

const texts = (statuses: GuardStatus[]) => {
  const banner = complianceBanner(statuses);
  if (banner.kind !== 'report') throw new Error(`no report: ${banner.kind}`);
  return {
    tone: banner.tone,
    lines: banner.lines.map(lineText),
    bold: banner.lines.flat().filter((s) => s.bold),
  };
};

describe('guard compliance banner', () => {
  it('says when the state is unknown and when no guard has reported', () => {
    expect(complianceBanner(null)).toEqual({ kind: 'unknown', text: STATUS_UNKNOWN });
    expect(complianceBanner([])).toEqual({ kind: 'none', text: NO_GUARD_YET });
  });

  it.each<[string, GuardStatus[], 'ok' | 'attention', string[]]>([
    ['one machine blocking', [status()], 'ok', ['1 of 1 machine is blocking websites right now.']],
    [
      'a fresh machine that blocks nothing',
      [status(), status({ blockingMechanism: 'None' }), status({ blockedDomainCount: 0 })],
      'attention',
      ['1 of 3 machines are blocking websites right now.'],
    ],
    [
      'stale machines: silent unless refused or without a guard',
      [
        status(),
        status({ isStale: true }),
        status({ isStale: true }),
        status({ isStale: true, guardServiceState: 'NotInstalled', blockingMechanism: 'None' }),
      ],
      'attention',
      [
        '1 of 4 machines are blocking websites right now — 2 have stopped reporting, so their state is unknown.',
        '1 machine has an agent but no guard installed, so nothing on it is enforcing this policy. Re-run the suite installer there.',
      ],
    ],
    [
      'one silent machine',
      [status(), status({ isStale: true })],
      'attention',
      ['1 of 2 machines are blocking websites right now — 1 has stopped reporting, so its state is unknown.'],
    ],
    [
      'downgraded machines name the first reason, and alone keep the tone ok',
      [
        status({ enforcementDowngradeReason: 'the extension is missing.' }),
        status({ enforcementDowngradeReason: 'something else.' }),
        status({
          isStale: true,
          enforcementDowngradeReason: 'stale ones do not count.',
          guardLastPlatformResult: 'Unauthorized',
        }),
      ],
      'attention',
      [
        '2 of 3 machines are blocking websites right now.',
        '2 machines are not running the mode this page asks for: the extension is missing.',
        "1 machine's guard is being refused by the platform and is enforcing nothing. This clears itself: the guard discards a credential refused three times running, and the agent re-issues one within the half hour.",
      ],
    ],
    [
      'several refused and without a guard',
      [
        status({ guardLastPlatformResult: 'Unauthorized', blockingMechanism: 'None' }),
        status({ guardLastPlatformResult: 'Unauthorized', blockingMechanism: 'None' }),
        status({ guardServiceState: 'NotInstalled', blockingMechanism: 'None' }),
        status({ guardServiceState: 'NotInstalled', blockingMechanism: 'None' }),
      ],
      'attention',
      [
        '0 of 4 machines are blocking websites right now.',
        "2 machines' guards are being refused by the platform and are enforcing nothing. This clears itself: the guard discards a credential refused three times running, and the agent re-issues one within the half hour.",
        '2 machines have an agent but no guard installed, so nothing on them is enforcing this policy. Re-run the suite installer there.',
      ],
    ],
  ])('%s', (_what, statuses, tone, lines) => {
    const banner = texts(statuses);
    expect(banner.tone).toBe(tone);
    expect(banner.lines).toEqual(lines);
  });

  it('puts the blocking count and the two causes in bold', () => {
    const banner = texts([
      status(),
      status({ guardLastPlatformResult: 'Unauthorized' }),
      status({ guardServiceState: 'NotInstalled' }),
    ]);
    expect(banner.bold.map((s) => s.text)).toEqual([
      '3',
      'being refused by the platform',
      'no guard installed',
    ]);
  });
});
