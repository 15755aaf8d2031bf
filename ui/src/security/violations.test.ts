import { describe, expect, it } from 'vitest';
import type { PostureControl, SecurityViolation } from './types';
import {
  autoReleaseText,
  controlStatePill,
  postureSentence,
  severityBadge,
  summaryStrips,
  timerOffered,
  violationTypePill,
} from './violations';

const control = (state: string): PostureControl => ({
  key: state,
  label: state,
  state,
  summary: '',
  facts: [],
});

function violation(over: Partial<SecurityViolation> = {}): SecurityViolation {
  return {
    id: 'v1',
    virtualMachineId: 'vm1',
    type: 'TamperAttempt',
    detectedUtc: '2026-01-01T10:00:00Z',
    requiresLockout: false,
    violationLockoutEnabled: true,
    lockoutInEffect: false,
    autoClearUtc: null,
    clearedUtc: null,
    ...over,
  };
}

describe('posture texts', () => {
  it.each([
    ['Enforced', 'ENFORCED', 'green'],
    ['Partial', 'PARTIAL', 'amber'],
    ['NotImplemented', 'NOT IMPLEMENTED', 'red'],
    ['Planned', 'UNVERIFIED', 'grey'],
    ['', 'UNVERIFIED', 'grey'],
  ])('state %j shows %s in %s', (state, text, colour) => {
    expect(controlStatePill(state)).toEqual({ text, colour });
  });

  it.each([
    [['Enforced', 'Enforced'], 'Every control below is implemented and verified.'],
    [['Enforced', 'Planned'], '1 control is partial, absent or unverified. Each one is named below.'],
    [
      [
        'Enforced',
        'Enforced',
        'Enforced',
        'Enforced',
        'Enforced',
        'Enforced',
        'Enforced',
        'Partial',
        'Planned',
      ],
      '2 controls are partial, absent or unverified. Each one is named below.',
    ],
  ])('%j reads %j', (states, sentence) => {
    expect(postureSentence(states.map(control))).toBe(sentence);
  });
});

describe('violation pills', () => {
  it.each([
    ['TamperAttempt', 'Tamper attempt', 'red'],
    ['GitHubUnapproved', 'Unapproved GitHub', 'amber'],
    ['PolicyBlocked', 'Policy block', 'grey'],
    ['DnsHighRiskServiceBlocked', 'High-risk service', 'red'],
    ['SomethingNew', 'SomethingNew', 'grey'],
    ['toString', 'toString', 'grey'],
  ])('type %s is "%s" in %s', (type, text, colour) => {
    expect(violationTypePill(type)).toEqual({ text, colour });
  });

  it.each([
    ['Critical', { text: 'CRITICAL', colour: 'red' }],
    ['High', { text: 'HIGH', colour: 'red' }],
    ['Medium', { text: 'MEDIUM', colour: 'amber' }],
    ['Unusual', { text: 'UNUSUAL', colour: 'grey' }],
    ['Low', null],
    ['Informational', null],
    [undefined, null],
  ])('severity %s', (severity, badge) => {
    expect(severityBadge(severity)).toEqual(badge);
  });
});

describe('auto-release text', () => {
  const now = Date.parse('2026-03-01T12:00:00Z');
  const at = (minutes: number): string => new Date(now + minutes * 60_000).toISOString();
  const local = (minutes: number): string => new Date(now + minutes * 60_000).toLocaleTimeString();

  it.each([
    [90, `1h 30m (${local(90)})`],
    [60, `1h 0m (${local(60)})`],
    [59.6, `1h 0m (${local(59.6)})`],
    [45, `45m (${local(45)})`],
    [0, 'releasing…'],
    [-5, 'releasing…'],
  ])('%s minutes ahead reads %s', (minutes, text) => {
    expect(autoReleaseText(at(minutes), now)).toBe(text);
  });

  it('leaves an unparseable value as it is', () => {
    expect(autoReleaseText('soon', now)).toBe('soon');
  });
});

describe('summary strips and actions', () => {
  it('counts locked machines, not violations, and skips cleared ones', () => {
    const strips = summaryStrips([
      violation({ id: 'a', virtualMachineId: 'vm1', lockoutInEffect: true }),
      violation({ id: 'b', virtualMachineId: 'vm1', lockoutInEffect: true }),
      violation({
        id: 'c',
        virtualMachineId: 'vm2',
        lockoutInEffect: true,
        clearedUtc: '2026-01-01T11:00:00Z',
      }),
    ]);
    expect(strips).toEqual([{ tone: 'red', text: '1 machine is showing a lockout notice right now.' }]);
    expect(
      summaryStrips([
        violation({ id: 'a', virtualMachineId: 'vm1', lockoutInEffect: true }),
        violation({ id: 'b', virtualMachineId: 'vm2', lockoutInEffect: true }),
      ])[0]?.text,
    ).toBe('2 machines are showing a lockout notice right now.');
  });

  it('counts violations whose lockout is switched off', () => {
    const off = violation({ requiresLockout: true, violationLockoutEnabled: false });
    expect(summaryStrips([off])).toEqual([
      {
        tone: 'amber',
        text: '1 violation would show a full-screen notice, but Violation lockout is switched off for that machine.',
      },
    ]);
    expect(summaryStrips([off, { ...off, id: 'v2' }])[0]?.text).toMatch(
      /^2 violations would .* for those machines\.$/,
    );
    expect(summaryStrips([{ ...off, clearedUtc: '2026-01-01T11:00:00Z' }])).toEqual([]);
  });

  it('offers a timer only for a lockout in effect without a scheduled release', () => {
    expect(timerOffered(violation({ lockoutInEffect: true }))).toBe(true);
    expect(timerOffered(violation({ lockoutInEffect: true, autoClearUtc: '2026-01-01T11:00:00Z' }))).toBe(
      false,
    );
    expect(timerOffered(violation({ lockoutInEffect: false }))).toBe(false);
  });
});
