import { describe, expect, it } from 'vitest';
import { DISCLOSURE_ROWS, disclosureEnabled, disclosureSource, disclosureStatus } from './disclosure';
import { POLICY_TOGGLE_KEYS, type MonitoringPolicy, type PolicyToggles } from './types';

const allOff = Object.fromEntries(POLICY_TOGGLE_KEYS.map((k) => [k, false])) as PolicyToggles;
const policy = (on: Partial<PolicyToggles>): MonitoringPolicy => ({
  version: 3,
  toggles: { ...allOff, ...on },
});
const row = (label: string) => DISCLOSURE_ROWS.find((r) => r.label === label)!;

describe('capability disclosure', () => {
  it.each([
    ['Employee Monitoring Notice', null, 'Policy locked'],
    ['Screen Recording', 'screenRecording', 'Set on the Policies page'],
    ['Audio (Listen & Talk)', 'audio', 'Set on the Policies page'],
    ['Remote Control', 'remoteControl', 'Set on the Policies page'],
    ['Two-Way Text Chat', 'twoWayChat', 'Set on the Policies page'],
    ['Microphone Voice Call', 'microphone', 'Set on the Policies page'],
    ['Webcam Access', null, 'Policy locked'],
    ['Personal Device Monitoring', null, 'Policy locked'],
    ['Clipboard Monitoring', null, 'Policy locked'],
  ])('%s follows %s and reads "%s"', (label, toggle, source) => {
    const r = row(label);
    expect(r.toggle).toBe(toggle);
    expect(disclosureSource(r)).toBe(source);
    if (toggle) {
      // The row follows its own switch and no other.
      expect(disclosureEnabled(r, policy({ [toggle]: true }))).toBe(true);
      const others = Object.fromEntries(POLICY_TOGGLE_KEYS.filter((k) => k !== toggle).map((k) => [k, true]));
      expect(disclosureEnabled(r, policy(others))).toBe(false);
    } else {
      expect(disclosureEnabled(r, policy({}))).toBe(r.defaultEnabled);
    }
  });

  it('falls back to the defaults without a global policy: only the notice is on', () => {
    const on = DISCLOSURE_ROWS.filter((r) => disclosureEnabled(r, null)).map((r) => r.label);
    expect(on).toEqual(['Employee Monitoring Notice']);
    expect(DISCLOSURE_ROWS).toHaveLength(9);
  });

  it.each([
    ['Employee Monitoring Notice', true, 'Enabled and Required'],
    ['Audio (Listen & Talk)', true, 'Enabled'],
    ['Webcam Access', false, 'Disabled'],
  ])('%s enabled=%s shows "%s"', (label, enabled, status) => {
    expect(disclosureStatus(row(label), enabled)).toBe(status);
  });

  it('an unlocked disabled row reads "Disabled by Default"', () => {
    expect(disclosureStatus({ ...row('Webcam Access'), locked: false }, false)).toBe('Disabled by Default');
  });
});

describe('what the recording row says about deletion', () => {
  // Deleting recordings is a data permission any administrator can be given, not a Super Administrator right.
  it('names the permission, never the Super Administrator role', () => {
    const r = row('Screen Recording');
    const texts = [r.description, r.compliance, ...r.details.map(([, value]) => value)];
    expect(texts.join(' ')).not.toMatch(/Super Admin/);
    expect(r.description).toContain('administrators with the Delete recordings permission');
    expect(r.details).toContainEqual([
      'Playback / delete',
      'Authorized admins; delete by administrators with the Delete recordings permission',
    ]);
  });
});
